/*
 * Counts seconds of game time in an endless routine begun in Start, and reports them as JSON.
 */
#include "app/scenes/DemoCounter.h"

nlohmann::json DemoCounter::DumpState() const {
    return {{"seconds", seconds}, {"quitReceived", quitReceived}};
}

void DemoCounter::Start() {
    StartCoroutine(CountSeconds());
}

engine::Routine DemoCounter::CountSeconds() {
    for (;;) {
        co_await engine::WaitForSeconds(1);
        ++seconds;
    }
}
