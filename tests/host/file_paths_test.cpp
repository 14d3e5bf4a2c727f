#include "host/file_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Of the program's own file, the directory part is the program's directory.
TEST(DirectoryPart, IsEverythingUpToTheLastSlash) {
    struct Case {
        std::string path;
        std::string directory;
    };
    for (const Case& c : std::vector<Case>{{"/opt/pv/bin/pellanvortix", "/opt/pv/bin/"},
                                            {"/pellanvortix", "/"},
                                            {"pellanvortix", ""},
                                            {"tapes/", "tapes/"}}) {
        EXPECT_EQ(directory_part(c.path), c.directory) << c.path;
    }
}

}  // namespace
