#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "model/FunctionTypeIds.h"
#include "model/FunctionTypes.h"

namespace {

// Every name of the function type vocabulary, read from its header, with its
// number: the header is the one place a function type number is written, so
// the test reads what a reader of the code reads.
std::map<std::string, uint16_t> VocabularyFromHeader() {
    const char* dataDir = std::getenv("VEXL_TEST_DATA_DIR");
    if (dataDir == nullptr) {
        ADD_FAILURE() << "VEXL_TEST_DATA_DIR names the model tests' data folder";
        return {};
    }
    const std::filesystem::path header =
        std::filesystem::path(dataDir) / ".." / ".." / ".." / "model" / "FunctionTypeIds.h";
    std::ifstream in(header);
    if (!in) {
        ADD_FAILURE() << "cannot read " << header;
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    const std::regex constant(R"(inline constexpr uint16_t (\w+) = (\d+);)");
    std::map<std::string, uint16_t> names;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), constant); it != std::sregex_iterator();
         ++it) {
        names[(*it)[1].str()] = static_cast<uint16_t>(std::stoi((*it)[2].str()));
    }
    return names;
}

// Each vocabulary name is the class the function type table gives its
// number, without the leading C; each type of the table has its name; and
// no two names share a number.
TEST(FunctionTypeIdsTest, EveryNameIsTheClassTheTableGivesItsNumber) {
    const std::map<std::string, uint16_t> names = VocabularyFromHeader();
    ASSERT_EQ(names.size(), FunctionTypes().size() + 1) << "every type and the map display";

    std::map<uint16_t, std::string> byNumber;
    for (const auto& [name, id] : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(byNumber.emplace(id, name).second) << "number " << id << " also named " << byNumber[id];
        if (id == FunctionTypeId::MapDisplay) {
            EXPECT_EQ(name, "MapDisplay");
            EXPECT_EQ(FindFunctionType(id), nullptr);
            continue;
        }
        const FunctionTypeInfo* type = FindFunctionType(id);
        ASSERT_NE(type, nullptr) << "number " << id;
        EXPECT_EQ(std::string("C") + name, type->className);
    }
    for (const FunctionTypeInfo& type : FunctionTypes()) {
        EXPECT_EQ(byNumber.count(type.id), 1U) << type.className;
    }
}

}  // namespace
