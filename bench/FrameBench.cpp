#include <benchmark/benchmark.h>

#include "PlayedBoard.h"

namespace {

// One frame of game logic in the real main scene, headless (nothing is drawn).
void BoardFrame(benchmark::State& state, bench::Board board) {
    bench::PlayedBoard played(board);
    if (!played.ready()) {
        state.SkipWithError(played.problem());
        return;
    }
    for (auto _ : state) played.Frame();
}

void BM_Frame_BusyBoard(benchmark::State& state) {
    BoardFrame(state, bench::Board::Busy);
}
void BM_Frame_FreshBoard(benchmark::State& state) {
    BoardFrame(state, bench::Board::Fresh);
}
BENCHMARK(BM_Frame_BusyBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_FreshBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
