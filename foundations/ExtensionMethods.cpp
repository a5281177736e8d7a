#include "foundations/ExtensionMethods.h"

void ExtensionMethods::ResetTransformation(engine::Transform& trans) {
    trans.SetPosition({0, 0, 0});
    trans.localEulerZ = 0;
    trans.localScale = {1, 1, 1};
}
