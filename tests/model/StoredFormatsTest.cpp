// Every stored format read from hand-built files (tests/model/data, made by
// make_fixtures.py there, never by the program's own save functions): a good
// file of each version loads with the values spelled into it; a damaged one
// (cut short, hostile counts, unknown classes) is refused, logged once with
// its path, and leaves what was loaded before as it was (or, where the format
// says so, empties the object rather than leaving it partly filled).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/MacroMaps.h"
#include "model/functions/CPhoneBook.h"
#include "model/keys/CKelvoKey.h"
#include "model/macros/CVolumeMacroItem.h"
#include "model/macros/MacroFiles.h"
#include "model/screens/CGroupInfo.h"
#include "model/screens/CScreenFile.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "model/sidefiles/CEFJEntries.h"
#include "model/sidefiles/COpPasswordList.h"
#include "model/sysmap/CQelInfo.h"
#include "platform/CRootFolder.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// One object of a stored format, kept across loads.
class CLoadedFormat {
public:
    // The test holds its objects as CLoadedFormat pointers, so the destructor must be virtual for
    // the CLoaded object and the T inside it to be destroyed.
    virtual ~CLoadedFormat() = default;
    // Loads the file; `read` is the path the loader read.
    virtual bool Load(const fs::path& file, fs::path& read) = 0;
    // What the object holds, as text.
    virtual std::string Describe() const = 0;
};

// Ties one T to a pair of functions that load and describe it, so that the test loop can treat
// unrelated classes alike. The same T is used by each Load call: a damaged file is loaded over the
// values of a good one, and Describe then shows what the refusal left.
template <class T>
class CLoaded : public CLoadedFormat {
public:
    using LoadFn = std::function<bool(T&, const fs::path&, fs::path&)>;
    using DescribeFn = std::function<std::string(const T&)>;
    CLoaded(LoadFn load, DescribeFn describe) : m_load(std::move(load)), m_describe(std::move(describe)) {}
    bool Load(const fs::path& file, fs::path& read) override { return m_load(*m_object, file, read); }
    std::string Describe() const override { return m_describe(*m_object); }

private:
    // The object is built in place and never copied, so T needs a default constructor but no copy
    // constructor, which CVolumeMacros does not have.
    std::unique_ptr<T> m_object = std::make_unique<T>();
    LoadFn m_load;
    DescribeFn m_describe;
};

// T has to be named by the caller: it appears only inside CLoaded<T>:: in the parameters, from
// where the compiler cannot deduce it.
template <class T>
std::unique_ptr<CLoadedFormat> Loaded(typename CLoaded<T>::LoadFn load,
                                      typename CLoaded<T>::DescribeFn describe) {
    return std::make_unique<CLoaded<T>>(std::move(load), std::move(describe));
}

// A loader taking its path and giving 1/true on success.
template <class T, class R>
typename CLoaded<T>::LoadFn ByPath(R (T::*load)(const fs::path&)) {
    // R covers loaders that return an int as well as those that return a bool; a result other than
    // 0 counts as success.
    return [load](T& object, const fs::path& file, fs::path& read) {
        // Set before the call, so that the path is known when the load fails and the log line is
        // searched for it.
        read = file;
        return static_cast<bool>((object.*load)(file));
    };
}

// Writes the entries in index order, with empty fields kept visible: an entry without a fax number
// reads "Fire HQ|5550100||Station 1;".
std::string DescribeBook(const CPhoneBook& book) {
    std::string text;
    for (int i = 0; i < book.GetCount(); ++i) {
        // Declared inside the loop so that text of one entry cannot show up in the next.
        std::string name, number, fax, comments;
        book.GetEntry(i, name, number, fax, comments);
        text += name + "|" + number + "|" + fax + "|" + comments + ";";
    }
    return text;
}

// Shows how a password behaves, not how it is stored: each entry is tried with three typed
// passwords and those that open it are listed. A plain and a hashed entry for the same password
// therefore differ only in the word "plain" or "hashed".
std::string DescribePasswords(const COpPasswordList& list) {
    std::string text;
    for (const auto& [id, entry] : list.Entries()) {
        text += id + "=" + entry->m_strOperatorName + "," + (entry->IsHashed() ? "hashed" : "plain") +
                ", opens with";
        // The empty string is tried as well, so an entry that opened without a password would show
        // '' in its text. The entry with the hostile round count must list nothing after "opens
        // with".
        for (const char* typed : {"tulip-42", "Secret99", ""}) {
            if (entry->CheckPassword(typed)) {
                text += std::string(" '") + typed + "'";
            }
        }
        text += ";";
    }
    return text;
}

// The map key and the field's own name are both written, as in "NPA=NPA,11,3,0;", so a field filed
// under the wrong key would show. The numbers are start, length and field number.
std::string DescribeAli(const CE911AliTextDefs& defs) {
    std::string text = "total " + std::to_string(defs.m_nTotalLength) + ";";
    for (const auto& [name, field] : defs.m_fields) {
        text += name + "=" + field->m_strFieldName + "," + std::to_string(field->m_nStart) + "," +
                std::to_string(field->m_nLength) + "," + std::to_string(field->m_nFieldNumber) + ";";
    }
    return text;
}

// An emptied object gives just "current ;", which is the text expected after a refused group file.
std::string DescribeGroups(const CGroupInfo& info) {
    std::string text = "current " + info.m_strCurrentGroup + ";";
    for (const auto& [name, group] : info.Groups()) {
        text += name + "=" + group->m_strUserName + "," + std::to_string(group->m_nGroupWordA) + "," +
                std::to_string(group->m_wGroupWordB) + ";";
    }
    return text;
}

// The order of the numbers differs between the lists. "unit 1234=Unit A,3,0" is site 3 and home 0,
// while "group 7=Group 7,1,2,25" is home 1, site 2 and hang time 25. The expected texts depend on
// this order.
std::string DescribeEfj(const CEFJDatabase& db) {
    std::string text = "word " + std::to_string(db.m_dwDatabaseWord) + ";";
    for (const auto& [id, unit] : db.m_units) {
        text += "unit " + std::to_string(id) + "=" + unit->m_strName + "," + std::to_string(unit->m_wSite) +
                "," + std::to_string(unit->m_wHome) + ";";
    }
    for (const auto& [id, group] : db.m_groups) {
        text += "group " + std::to_string(id) + "=" + group->m_strName + "," +
                std::to_string(group->m_wHome) + "," + std::to_string(group->m_wSite) + "," +
                std::to_string(group->m_wHangTime) + ";";
    }
    for (const auto& [id, site] : db.m_sites) {
        text += "site " + std::to_string(id) + "=" + site->m_strName + "," +
                std::to_string(site->m_wStatusRepeater) + ";";
    }
    for (const auto& [id, status] : db.m_statuses) {
        text += "status " + std::to_string(id) + "=" + status->m_strText + ";";
    }
    return text;
}

// The header comes first, then one part for each key in stored order. The background colour is
// written in decimal, so 0x0080FFFF appears as 8454143 and 0xFF0000 as 16711680.
std::string DescribeScreen(const CScreenFile& screen) {
    const CDocInfo& info = screen.m_info;
    std::string text = info.m_strName + "," + std::to_string(info.m_crBackground) + "," +
                       std::to_string(info.m_nX) + "," + std::to_string(info.m_nY) + "," +
                       std::to_string(info.m_bFullScreen) + "," + std::to_string(info.m_bStationaryPopup) +
                       ";";
    for (const auto& key : screen.Keys()) {
        // A key may have no function object. It is then written as "none", as in
        // "Blank,0,80,none,;", where the off text is empty too.
        const CData* function = key->GetFunction();
        text += key->m_strComment + "," + std::to_string(key->m_wFunctionTypeId) + "," +
                std::to_string(key->m_nX) + "," +
                (function != nullptr ? function->GetRuntimeClass()->m_lpszClassName : "none") + "," +
                key->m_offLook.m_strText + ";";
    }
    return text;
}

std::string DescribeSystemMap(const CQelInfo& map) {
    // Puts a comma after each part and then turns the last one into a semicolon, so "CLOCK", "1",
    // "3", "0" become "CLOCK,1,3,0;". It needs at least one part, since back() must not be called
    // on an empty string.
    const auto join = [](const auto&... parts) {
        std::string text;
        ((text += parts, text += ","), ...);
        text.back() = ';';
        return text;
    };
    using std::to_string;
    const auto& counts = map.m_wCardCount;
    // Card counts 0 to 3 and 5 are written; the one at index 4 is left out, so the expected texts
    // say nothing about it. to_string gives a floating-point value six decimals, which is why a
    // side tone level of -35.5 reads "-35.500000".
    std::string text =
        join(to_string(map.m_wCageCount)) +
        join(to_string(counts[0]), to_string(counts[1]), to_string(counts[2]), to_string(counts[3]),
             to_string(counts[5])) +
        join(to_string(map.m_wReservedA), map.m_strDiagPrintPrimary, map.m_strDiagPrintSecondary) +
        join(to_string(map.m_wStatsPrintInterval), to_string(map.m_wShiftDuration),
             to_string(map.m_wShiftStartTime), to_string(map.m_wReservedB)) +
        join(map.m_strStatsPrintPrimary, map.m_strStatsPrintSecondary, map.m_strScpPosition,
             map.m_strScpPosition2) +
        join(to_string(map.m_wBusyMuteMethod), to_string(map.m_wTotalAssignments),
             to_string(map.m_fSideToneLevel)) +
        join(map.m_strNetclockPosition, to_string(map.m_nNetclockEnabled), to_string(map.m_wNetclockBaudRate),
             to_string(map.m_nNetclockFormat)) +
        join(to_string(map.m_nPrintPositionStats), to_string(map.m_nPrintAllChannels),
             to_string(map.m_nEfjEnabled)) +
        join(to_string(map.m_nCadEnabled), map.m_strCadPosition, to_string(map.m_nCadBaudRate)) +
        join(map.m_strServerName, to_string(map.m_dwServerAddress)) +
        join(to_string(map.m_nAliRequestMode), map.m_strAliPrimary, map.m_strAliSecondary) +
        join(map.m_strNpd[0], map.m_strNpd[1], map.m_strNpd[2], map.m_strNpd[3]);
    // Each setting is followed by a blank, and the area code comes straight after the last blank:
    // "2 1 555,1,1;" ends with the settings 2 and 1 and the code 555. With no code the text reads
    // "0 0 ,0,0;".
    for (const int32_t setting : map.m_nAliSettings) {
        text += to_string(setting) + " ";
    }
    return text +
           join(map.m_strPsapAreaCode, to_string(map.m_nPrintE911CallInfo), to_string(map.m_nE911PrintMode)) +
           "cards " + to_string(map.Cards().size());
}

// The volume macro file is read into its global map through the loader of
// the macro files.
struct CVolumeMacros {
    // The map is global, so it is emptied here to begin like a new object and again at the end to
    // leave nothing for the next file. Two of these must not be alive at once, since they would
    // share the same entries.
    CVolumeMacros() { theVolumeMacroMap.RemoveAll(); }
    ~CVolumeMacros() { theVolumeMacroMap.RemoveAll(); }
    // A copy would empty the map in its destructor while the first object was still in use.
    CVolumeMacros(const CVolumeMacros&) = delete;
    CVolumeMacros& operator=(const CVolumeMacros&) = delete;
};

// The parameter is there only to fit DescribeFn; the values are read from the global map.
std::string DescribeVolumeMacros(const CVolumeMacros&) {
    std::string text;
    for (const auto& [name, value] : theVolumeMacroMap.Entries()) {
        const auto* item = dynamic_cast<const CVolumeMacroItem*>(value.get());
        // An entry that is null or of another class is written as "?", so the comparison fails
        // with a readable text instead of the test crashing.
        if (item == nullptr) {
            text += name + "=?;";
            continue;
        }
        text += name + "=";
        for (const uint8_t volume : item->m_speakerVolumes) {
            text += std::to_string(volume) + " ";
        }
        text += std::to_string(item->m_bSimulSelect) + "," + std::to_string(item->m_bTelephoneOnline);
        // The number of flag words varies by item. "Night" has none and ends in "0,0;", while
        // "Day" has two after its pair of flags.
        for (const uint32_t entry : item->m_entries) {
            text += "," + std::to_string(entry);
        }
        text += ";";
    }
    return text;
}

// One row of the table the test runs through: a folder of files, how to make an object that loads
// them, and what each file should lead to.
struct CFormat {
    const char* m_folder;
    // A function and not an object, because each file starts with a new object and must not see
    // what an earlier one left.
    std::function<std::unique_ptr<CLoadedFormat>()> m_make;
    std::map<std::string, std::string> m_good;  // good file -> what it loads as
    std::string m_baseline;                     // good file loaded before each damaged one
    // What a refused file leaves where the format empties the object or keeps
    // what was read up to the damage: by damaged file, "" for any; a file not
    // named leaves the object as it was.
    std::map<std::string, std::string> m_afterDamage;
};

class StoredFormatsTest : public testing::Test {
protected:
    // The phone book and macro loaders read from GROUPS under the root folder, and copy_file does
    // not create a missing folder.
    void SetUp() override { fs::create_directory(m_root / "GROUPS"); }

    // Must stay the first member: the guard below is built from its path, and as members are
    // destroyed in reverse order the guard is gone before the folder is.
    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CLogCapture m_log;
};

}  // namespace

// Goes through the folders themselves and not just the table, so a newly added file is picked up
// at once. It must be listed in m_good or have a name that begins with "damaged-".
TEST_F(StoredFormatsTest, GoodFilesLoadTheirValuesAndDamagedOnesAreRefusedAndLogged) {
    const char* dataDir = std::getenv("VEXL_TEST_DATA_DIR");
    // Stops here when the variable is not set, since building a path from a null pointer further
    // down would be undefined.
    ASSERT_NE(dataDir, nullptr) << "VEXL_TEST_DATA_DIR names the folder of the stored-format files";

    // A book is read from its own place under the root folder.
    struct CBookSlot {
        // Held by pointer because the book needs its number when it is constructed, while CLoaded
        // default-constructs what it holds, and because the book may be made only once its file is
        // out of the way.
        std::unique_ptr<CPhoneBook> m_book;
    };
    const auto phoneBook = [this] {
        return Loaded<CBookSlot>(
            [this](CBookSlot& slot, const fs::path& file, fs::path& read) {
                read = m_root / "GROUPS" / "phnbk0.dat";
                // On the first load, a file left by an earlier case is removed so that the book is
                // constructed with none in its place. On the second load the book is kept, as the
                // test wants to see what the damaged file does to it.
                if (slot.m_book == nullptr) {
                    fs::remove(read);
                    slot.m_book = std::make_unique<CPhoneBook>(0);
                }
                // Overwriting is needed for the second load, which finds the good file of the
                // first one still there.
                fs::copy_file(file, read, fs::copy_options::overwrite_existing);
                return slot.m_book->Load();
            },
            [](const CBookSlot& slot) { return slot.m_book != nullptr ? DescribeBook(*slot.m_book) : ""; });
    };
    // In each row the last map decides what a refused file leaves. Where it is empty, the values
    // of the baseline must survive. A "" key stands for the damaged files that are not named: the
    // phone book and the groups are then empty, and the system map is back to what a new CQelInfo
    // describes.
    const std::vector<CFormat> formats = {
        {"phonebook",
         phoneBook,
         {{"v1-two-entries.dat", "Fire HQ|5550100||Station 1;Police|5550199|5550198|;"}},
         "v1-two-entries.dat",
         {{"", ""}}},
        {"passwords",
         [] { return Loaded<COpPasswordList>(ByPath(&COpPasswordList::LoadFile), DescribePasswords); },
         {{"v1-two-operators.dat",
           "17=Ann Smith,plain, opens with 'tulip-42';23=Bob Jones,plain, opens with 'Secret99';"},
          // Ten million rounds would lock the login up: the form is damaged.
          {"v1-hostile-rounds.dat", "17=Ann Smith,hashed, opens with;"},
          {"v2-hashed.dat", "17=Ann Smith,hashed, opens with 'tulip-42';"}},
         "v1-two-operators.dat",
         {}},
        {"alidefs",
         [] { return Loaded<CE911AliTextDefs>(ByPath(&CE911AliTextDefs::LoadFile), DescribeAli); },
         {{"v1-two-fields.dat", "total 80;Calling Number=Calling Number,1,10,1;NPA=NPA,11,3,0;"}},
         "v1-two-fields.dat",
         {}},
        {"groups",
         [] { return Loaded<CGroupInfo>(ByPath<CGroupInfo, bool>(&CGroupInfo::Load), DescribeGroups); },
         {{"v1-two-groups.dat", "current Day;Day=Day Shift,7,3;Night=Night Shift,0,0;"}},
         "v1-two-groups.dat",
         {{"", "current ;"}}},
        {"efj",
         [] { return Loaded<CEFJDatabase>(ByPath(&CEFJDatabase::LoadFile), DescribeEfj); },
         {{"v1-one-of-each.dat",
           "word 4660;unit 1234=Unit A,3,0;group 7=Group 7,1,2,25;site 3=North,2;status 5=En route;"}},
         "v1-one-of-each.dat",
         {}},
        {"screen",
         [] { return Loaded<CScreenFile>(ByPath(&CScreenFile::LoadFile), DescribeScreen); },
         {{"v2-two-keys.scn",
           "MAIN,8454143,1024,768,0,1;Override,54,0,CSpeakerOverride,Spkr;Blank,0,80,none,;"},
          // A first version header has no stationary flag.
          {"v1-no-keys.scn", "OLD,16711680,10,20,1,0;"}},
         "v2-two-keys.scn",
         {}},
        {"sysmap",
         [] { return Loaded<CQelInfo>(ByPath<CQelInfo, bool>(&CQelInfo::Load), DescribeSystemMap); },
         {{"v15-no-cards.dat",
           "4;0,6,2,3,1;4369,PIC1,PIC2;2,1,7,8738;PIC3,,SCP1,SCP2;2,12,-35.500000;CLOCK,1,3,0;0,1,1;1,CADPOS,"
           "4;"
           "SERVER,167772161;1,QTI1,QTI2;911,,,4;60 5 1000 9000 3 3 0 2 1 555,1,1;cards 0"},
          // The first version has none of the later settings: they keep
          // their defaults, and the assignment count is 1.
          {"v1-no-cards.dat",
           "4;0,6,2,3,0;4369,PIC1,PIC2;2,1,7,8738;PIC3,,SCP1,SCP2;2,1,-20.000000;,0,5,1;1,1,0;0,,5;,0;2,,;,,,"
           ";"
           "120 10 500 6000 2 2 1 0 0 ,0,0;cards 0"}},
         "v15-no-cards.dat",
         {{"", DescribeSystemMap(CQelInfo())}}},
        {"macros",
         [this] {
             return Loaded<CVolumeMacros>(
                 [this](CVolumeMacros&, const fs::path& file, fs::path& read) {
                     // LoadMacroFile is given a folder and not a file, so the test file is copied
                     // to the name under which the loader looks for the volume macros.
                     read = m_root / "GROUPS" / "VUMACRO.MAC";
                     fs::copy_file(file, read, fs::copy_options::overwrite_existing);
                     // The entry is found by the map it fills. If the list had none for the volume
                     // map, the load would count as failed.
                     for (const CMacroFile& macros : MacroFiles()) {
                         if (macros.map == &theVolumeMacroMap) {
                             return LoadMacroFile(macros, m_root / "GROUPS") == 1;
                         }
                     }
                     return false;
                 },
                 DescribeVolumeMacros);
         },
         // Items of the first and second version have fewer flag words; the
         // seventeen volumes of "Night" are read past the fifteenth.
         {{"v3-volume-items.mac",
           "Day=10 20 30 40 50 60 70 80 90 100 110 120 130 140 150 1,1,1077018642,2147483683;"
           "Night=5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 0,0;"
           "Swing=7 7 7 0 0 0 0 0 0 0 0 0 0 0 0 1,0,49;"}},
         "v3-volume-items.mac",
         // The map keeps the whole items read before the damage.
         {{"damaged-cut.mac",
           "Day=10 20 30 40 50 60 70 80 90 100 110 120 130 140 150 1,1,1077018642,2147483683;"
           "Night=5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 0,0;"},
          {"", ""}}},
    };

    size_t damagedSeen = 0;
    for (const CFormat& format : formats) {
        const fs::path folder = fs::path(dataDir) / format.m_folder;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        // The directory lists its files in no fixed order, so a case must not rely on one before
        // it.
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            const std::string name = file.filename().string();
            const auto good = format.m_good.find(name);
            fs::path read;
            if (good != format.m_good.end()) {
                auto loaded = format.m_make();
                // Drops what was logged up to now, so that the check for an empty log covers this
                // load alone.
                m_log.Take();
                EXPECT_TRUE(loaded->Load(file, read));
                EXPECT_EQ(loaded->Describe(), good->second);
                EXPECT_TRUE(m_log.Take().empty());
                continue;
            }
            // A file that was added without expected values ends the test here; otherwise it would
            // be treated as damaged and fail with a misleading message.
            ASSERT_TRUE(name.starts_with("damaged-")) << "a good file without its expected values";
            ++damagedSeen;
            auto loaded = format.m_make();
            // The good file goes into the same object first. Without it, an object left alone and
            // an object emptied by the refusal could look the same.
            ASSERT_TRUE(loaded->Load(folder / format.m_baseline, read));
            const std::string before = loaded->Describe();
            // Lines from the baseline load are dropped, since exactly one line is expected from
            // the refused load.
            m_log.Take();
            EXPECT_FALSE(loaded->Load(file, read));
            // The file's own name is looked up first, then "", then the earlier text is used. So
            // "damaged-cut.mac" must leave Day and Night, another damaged macro file an empty map,
            // and a damaged screen file the baseline.
            auto after = format.m_afterDamage.find(name);
            if (after == format.m_afterDamage.end()) {
                after = format.m_afterDamage.find("");
            }
            EXPECT_EQ(loaded->Describe(), after != format.m_afterDamage.end() ? after->second : before);
            const std::vector<std::string> log = m_log.Take();
            ASSERT_EQ(log.size(), 1u);
            // The path searched for is the one the loader read. For the phone book and the macros
            // that is the copy under the temporary root and not the file in the data folder.
            EXPECT_NE(log.front().find(read.string()), std::string::npos) << log.front();
        }
    }
    // Guards against a pass in which the loops found nothing to refuse: with eight formats, at
    // least eight damaged files must have been tried. The count is a total over all folders, not
    // one for each format.
    EXPECT_GE(damagedSeen, formats.size());
}
