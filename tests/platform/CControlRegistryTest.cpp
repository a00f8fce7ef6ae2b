/*
 * Checks the control registry and its text file: what gets written, what can be found after a
 * load, and which entries and files are refused. FilledRegistry supplies a set of linked entries:
 * a control, its property page, a ProgID and a type library. The tests alter that set through the
 * registry's own methods or edit the text from ToText, then load the result from a temporary
 * folder. Load is expected to replace whatever the object held, so a missing or refused file
 * leaves it empty.
 */
#include "platform/CControlRegistry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/FileSystem.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// The three ids differ only in the last digit of their first group (7, A and B), so a loose
// comparison would mix them up.
constexpr const char* kControl = "{56073AC7-5F6C-11D1-A4A6-0020AF1CB148}";
constexpr const char* kTypeLib = "{56073ACA-5F6C-11D1-A4A6-0020AF1CB148}";
constexpr const char* kPage = "{56073ACB-5F6C-11D1-A4A6-0020AF1CB148}";

// Fills just these three fields and leaves the rest at their defaults. The property page is made
// this way, and FindControl does not accept it as a control.
CRegisteredClass PlainClass(std::string id, std::string name, std::string library) {
    CRegisteredClass entry;
    entry.classId = std::move(id);
    entry.typeName = std::move(name);
    entry.library = std::move(library);
    return entry;
}

CControlRegistry FilledRegistry() {
    CControlRegistry registry;
    CRegisteredClass control;
    control.classId = kControl;
    control.typeName = "Lumox12 Control";
    control.library = "/opt/vexl/lib/liblumox12.so";
    control.control = true;
    control.progId = "LUMOX12.Lumox12Ctrl.1";
    control.toolboxBitmap = 1;
    control.miscStatus = 0x20191;
    control.typeLib = kTypeLib;
    control.typeLibVersion = "1.0";
    control.propertyPage = kPage;
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
    // setter that refuses its entry is thus reported here, at the source.
    EXPECT_TRUE(registry.SetClass(control));
    EXPECT_TRUE(registry.SetClass(PlainClass(kPage, "Lumox12 Property Page", "/opt/vexl/lib/liblumox12.so")));
    EXPECT_TRUE(registry.SetProgId("LUMOX12.Lumox12Ctrl.1", kControl));
    EXPECT_TRUE(registry.SetTypeLib(
        {kTypeLib, "1.0", "Lumox12 OLE Custom Control module", "/opt/vexl/lib/liblumox12.so"}));
    return registry;
}

// Binary mode keeps the line ends as given. The stream is a temporary, so the file is closed and
// complete when the function returns.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(ControlRegistryTest, SavesAndLoadsEveryEntry) {
    CTempDir dir;
    const CControlRegistry registry = FilledRegistry();
    const fs::path path = dir / "PROGRAM" / "Controls.reg";
    // Nothing here makes the PROGRAM folder first, so Save has to create it.
    ASSERT_TRUE(registry.Save(path));

    const std::string text = registry.ToText();
    // With position 0, rfind can match only at the very start, so the signature must be the first
    // line.
    EXPECT_EQ(text.rfind("; VEXL control registry 1\n", 0), 0u);
    // Numbers have a fixed form in the file: MiscStatus, set as 0x20191, is written with eight hex
    // digits as 0x00020191.
    for (const char* line : {"[Class {56073AC7-5F6C-11D1-A4A6-0020AF1CB148}]\n",
                             "ProgID=LUMOX12.Lumox12Ctrl.1\n", "MiscStatus=0x00020191\n", "ToolboxBitmap=1\n",
                             "Control=1\n", "PropertyPage={56073ACB-5F6C-11D1-A4A6-0020AF1CB148}\n",
                             "[ProgID LUMOX12.Lumox12Ctrl.1]\nClass={56073AC7-5F6C-11D1-A4A6-0020AF1CB148}\n",
                             "[TypeLib {56073ACA-5F6C-11D1-A4A6-0020AF1CB148}]\nVersion=1.0\n"
                             "Name=Lumox12 OLE Custom Control module\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }

    CControlRegistry loaded;
    EXPECT_EQ(loaded.Load(path), CControlRegistry::LoadResult::Loaded);
    EXPECT_EQ(loaded, registry);
    // `loaded` still holds the entries from the load above, so this also shows that a missing file
    // clears them.
    EXPECT_EQ(loaded.Load(dir / "missing.reg"), CControlRegistry::LoadResult::Missing);
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST(ControlRegistryTest, DefaultPathLiesInTheProgramFolderOfTheRoot) {
    CTempDir dir;
    fs::create_directories(dir / "Program");
    // Declared after `dir` and so destroyed before it, while the folder still exists.
    CRootFolderGuard root(dir.Path());
    EXPECT_EQ(CControlRegistry::DefaultPath(), dir / "Program" / "Controls.reg");
}

TEST(ControlRegistryTest, FindsControlsByClassIdOrProgIdOnly) {
    const CControlRegistry registry = FilledRegistry();
    struct Case {
        const char* name;
        bool found;
    };
    // A name must be a control's full ProgID or its class id in braces, in either letter case. The
    // same id without braces finds nothing, and neither does the library's own path, so a name
    // cannot pick a library file directly.
    const Case cases[] = {
        {"LUMOX12.Lumox12Ctrl.1", true},
        {"lumox12.lumox12ctrl.1", true},  // ProgIDs are compared without case
        {"{56073ac7-5f6c-11d1-a4a6-0020af1cb148}", true},
        {kPage, false},  // a property page is no control
        {"LUMOX12.Lumox12PropPage.1", false},
        {"LUMOX12.Lumox12Ctrl.2", false},
        {"/opt/vexl/lib/liblumox12.so", false},
        {"../liblumox12.so", false},
        {"56073AC7-5F6C-11D1-A4A6-0020AF1CB148", false},
        {"", false},
    };
    for (const auto& [name, found] : cases) {
        const CRegisteredClass* entry = registry.FindControl(name);
        EXPECT_EQ(entry != nullptr, found) << name;
        if (entry != nullptr) {
            EXPECT_EQ(entry->classId, kControl);
        }
    }
}

TEST(ControlRegistryTest, RefusesEntriesTheFileCouldNotHold) {
    CControlRegistry registry;
    EXPECT_FALSE(registry.SetClass(PlainClass("{56073AC7}", "x", "/lib/x.so")));
    EXPECT_FALSE(registry.SetClass(PlainClass(kControl, "x", "lib/x.so")));
    // The file is made of lines, so a line break inside a name would spill over into a line of its
    // own.
    EXPECT_FALSE(registry.SetClass(PlainClass(kControl, "two\nlines", "/lib/x.so")));
    EXPECT_FALSE(registry.SetProgId("LUMOX12 Ctrl", kControl));
    // COM allows a ProgID at most 39 characters, and this one has 40.
    EXPECT_FALSE(registry.SetProgId(std::string(40, 'A'), kControl));
    EXPECT_FALSE(registry.SetTypeLib({kTypeLib, "1", "x", "/lib/x.so"}));
    // A refused call must leave nothing behind, not even part of an entry.
    EXPECT_TRUE(registry.IsEmpty());
}

// A damaged or foreign registry file counts as nothing registered: each of
// these reads as refused and leaves the registry empty.
TEST(ControlRegistryTest, DamagedOrForeignFileReadsAsNotRegistered) {
    const std::string good = FilledRegistry().ToText();
    // Changes the first match only. If `from` is not in the text, find gives npos and
    // std::string::replace throws, so a case that has gone stale fails instead of testing the
    // unchanged good text.
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // Apart from the first two, the cases start from the good text and damage one thing. "cut in a
    // section header" ends at "[Prog", "section repeated" adds the same ProgID in other letter
    // case, which counts as a duplicate, and "over the size limit" appends kMaxFileBytes
    // characters, so the total exceeds the limit by the length of the good text.
    const Case cases[] = {
        {"empty", ""},
        {"foreign", "[General]\nName=x\n"},
        {"no signature", good.substr(good.find('\n') + 1)},
        {"cut in a section header", good.substr(0, good.find("[ProgID") + 5)},
        {"bad class id", replace("[Class {56073AC7", "[Class {56073AC7X")},
        {"relative library", replace("Library=/opt", "Library=opt")},
        {"unknown section", replace("[TypeLib ", "[Interface ")},
        {"blank section name", good + "[ ]\n"},
        {"section without a kind", good + "[ x]\n"},
        {"unknown value", replace("Control=1", "Control=1\nServer=/bin/sh")},
        {"value given twice", replace("Control=1", "Control=1\nControl=1")},
        {"control flag not 0 or 1", replace("Control=1", "Control=yes")},
        {"bad number", replace("MiscStatus=0x00020191", "MiscStatus=0x2019G")},
        {"ProgID naming a bad class", replace("Class={56073AC7-5F6C", "Class={56073AC7-5F6")},
        {"section repeated", good + "[ProgID lumox12.LUMOX12CTRL.1]\nClass=" + kControl + "\n"},
        {"control character", replace("Lumox12 Control", "Lumox12\x01 Control")},
        {"value outside a section",
         replace("; VEXL control registry 1\n", "; VEXL control registry 1\nA=b\n")},
        {"over the size limit", good + std::string(CControlRegistry::kMaxFileBytes, ';')},
    };
    CTempDir dir;
    CLogCapture log;
    for (const auto& [name, text] : cases) {
        // The text goes to the parser directly first and then through a file, so both ways in must
        // refuse it.
        EXPECT_FALSE(CControlRegistry::FromText(text)) << name;
        WriteText(dir / "Controls.reg", text);
        // Filled anew in each round, so finding it empty afterwards proves that Load cleared it.
        CControlRegistry registry = FilledRegistry();
        EXPECT_EQ(registry.Load(dir / "Controls.reg"), CControlRegistry::LoadResult::Refused) << name;
        EXPECT_TRUE(registry.IsEmpty()) << name;
        EXPECT_EQ(registry.FindControl("LUMOX12.Lumox12Ctrl.1"), nullptr) << name;
    }
    // A folder in the registry's place is refused too.
    fs::create_directories(dir / "Folder.reg");
    CControlRegistry registry;
    EXPECT_EQ(registry.Load(dir / "Folder.reg"), CControlRegistry::LoadResult::Refused);
}

TEST(ControlRegistryTest, SaveThatCannotWriteKeepsTheOldFile) {
    CTempDir dir;
    const fs::path path = dir / "Controls.reg";
    ASSERT_TRUE(FilledRegistry().Save(path));

    // A file where the registry's folder should be: nothing can be written.
    WriteText(dir / "PROGRAM", "not a folder");
    EXPECT_FALSE(FilledRegistry().Save(dir / "PROGRAM" / "Controls.reg"));

    // Changes saved over the old file replace it whole.
    CControlRegistry registry = FilledRegistry();
    // The ProgID was registered in mixed case and is removed in lower case, as names are compared
    // without case.
    registry.RemoveProgId("lumox12.lumox12ctrl.1");
    registry.RemoveClass(kControl);
    ASSERT_TRUE(registry.Save(path));
    CControlRegistry loaded;
    ASSERT_EQ(loaded.Load(path), CControlRegistry::LoadResult::Loaded);
    EXPECT_EQ(loaded.FindControl("LUMOX12.Lumox12Ctrl.1"), nullptr);
    // The property page was not removed, so it must survive the rewrite.
    EXPECT_NE(loaded.FindClass(kPage), nullptr);
    // The two entries are Controls.reg and the PROGRAM file; a temporary file left behind by Save
    // would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);
}
