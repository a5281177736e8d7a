#include "app/HeadlessRunner.h"

void HeadlessRunner::Run() {
    while (!session_.finished()) session_.Frame(engine::kFixedStepSeconds);
}
