#pragma once

namespace engine {
class GameObject;
}

// The daily-reward page inside the hub's daily window: the scrolling week rows, the
// net-problem page, and the calendar manager's templates, pictures and descriptions.
void BuildDailyRewards(engine::GameObject& canvas);
