#pragma once

#include <string>

namespace test {

// This checkout's folders and built executable. Only CheckoutPaths.cpp is compiled with them, so
// every other test file compiles alike in each checkout and a shared compiler cache serves it.
const std::string& SourceDir();
const std::string& ResourceDir();
const std::string& TestDataDir();
const std::string& HangarExecutable();

}  // namespace test
