/*
 * Turns the command line into launch options and runs the launcher, mapping an early parse result,
 * a normal run or an escaped exception to the process's exit code.
 */
#include <exception>
#include <iostream>

#include "app/LaunchOptions.h"
#include "app/Launcher.h"

int main(int argc, char** argv) {
    auto parsed = LaunchOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.run) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
        return parsed.exitCode;
    }
    try {
        return Launcher(std::move(parsed.options)).Run();
    } catch (const std::exception& e) {
        std::cerr << "hangar: stopped by an error: " << e.what() << '\n';
        return 1;
    }
}
