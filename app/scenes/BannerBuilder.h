#pragma once

namespace engine {
class GameObject;
}

// Hands the banner manager the layout it raises above a bottom banner, and puts the
// remove-banner button on a canvas of its own over the banner strip.
void BuildBanners(engine::GameObject& canvas);
