#pragma once

namespace engine {
class GameObject;
}

// The showroom's page of vehicles on the hub's window, and the showroom sale with its pop-up.
void BuildShowroom(engine::GameObject& canvasRoot);
