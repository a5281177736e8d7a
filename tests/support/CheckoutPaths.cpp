/*
 * Turns path macros set at build time into strings, each created on its function's first call and
 * kept, so the returned references stay valid.
 */
#include "support/CheckoutPaths.h"

namespace test {

const std::string& SourceDir() {
    static const std::string dir = HANGAR_SOURCE_DIR;
    return dir;
}

const std::string& ResourceDir() {
    static const std::string dir = HANGAR_RESOURCE_DIR;
    return dir;
}

const std::string& TestDataDir() {
    static const std::string dir = HANGAR_TEST_DATA_DIR;
    return dir;
}

const std::string& HangarExecutable() {
    static const std::string file = HANGAR_EXECUTABLE;
    return file;
}

}  // namespace test
