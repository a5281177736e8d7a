#include <benchmark/benchmark.h>

#include <cstring>
#include <exception>
#include <iostream>

#include "PlayedBoard.h"

// `hangar_bench --seed-board busy|fresh DIR` writes a board's preferences into DIR and exits, so
// the executable can play it as a whole process (`hangar --headless --data-dir DIR ...`).
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--seed-board") == 0) {
        if (argc != 4 || (std::strcmp(argv[2], "busy") != 0 && std::strcmp(argv[2], "fresh") != 0)) {
            std::cerr << "usage: hangar_bench --seed-board busy|fresh DIR\n";
            return 2;
        }
        try {
            bench::SeedBoard(argv[3],
                             std::strcmp(argv[2], "busy") == 0 ? bench::Board::Busy : bench::Board::Fresh);
        } catch (const std::exception& e) {
            std::cerr << "hangar_bench: " << e.what() << '\n';
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
