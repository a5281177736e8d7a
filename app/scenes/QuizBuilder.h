#pragma once

namespace engine {
class GameObject;
}

// The story quiz's managers in the main scene: the rules on an object of their own, kept across
// scene loads, and the texts beside the other managers, whose start loads the language.
void BuildQuiz(engine::GameObject& managers);
