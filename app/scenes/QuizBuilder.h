#pragma once

namespace engine {
class GameObject;
}

// The story quiz's managers in the main scene: the rules on an object of their own, kept across
// scene loads, and the texts beside the other managers, whose start loads the language.
void BuildQuiz(engine::GameObject& managers);

// The quiz's entry and screens: the entry manager wired to the HUD button and the main game it
// hides, and the inactive quiz panel on its own canvas above the main one.
void BuildQuizScreens(engine::GameObject& managers, engine::GameObject& playfield,
                      engine::GameObject& canvas);
