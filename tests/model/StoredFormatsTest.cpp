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
#include <optional>
#include <string>
#include <vector>

#include "model/CPhoneBook.h"
#include "model/screens/CGroupInfo.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "model/sidefiles/CEFJEntries.h"
#include "model/sidefiles/COpPasswordList.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// One object of a stored format, kept across loads.
class CLoadedFormat {
public:
    virtual ~CLoadedFormat() = default;
    // Loads the file; `read` is the path the loader read.
    virtual bool Load(const fs::path& file, fs::path& read) = 0;
    // What the object holds, as text.
    virtual std::string Describe() const = 0;
};

template <class T>
class CLoaded : public CLoadedFormat {
public:
    using LoadFn = std::function<bool(T&, const fs::path&, fs::path&)>;
    using DescribeFn = std::function<std::string(const T&)>;
    CLoaded(LoadFn load, DescribeFn describe) : m_load(std::move(load)), m_describe(std::move(describe)) {}
    bool Load(const fs::path& file, fs::path& read) override { return m_load(*m_object, file, read); }
    std::string Describe() const override { return m_describe(*m_object); }

private:
    std::unique_ptr<T> m_object = std::make_unique<T>();
    LoadFn m_load;
    DescribeFn m_describe;
};

template <class T>
std::unique_ptr<CLoadedFormat> Loaded(typename CLoaded<T>::LoadFn load,
                                      typename CLoaded<T>::DescribeFn describe) {
    return std::make_unique<CLoaded<T>>(std::move(load), std::move(describe));
}

// A loader taking its path and giving 1/true on success.
template <class T, class R>
typename CLoaded<T>::LoadFn ByPath(R (T::*load)(const fs::path&)) {
    return [load](T& object, const fs::path& file, fs::path& read) {
        read = file;
        return static_cast<bool>((object.*load)(file));
    };
}

std::string DescribeBook(const CPhoneBook& book) {
    std::string text;
    for (int i = 0; i < book.GetCount(); ++i) {
        std::string name, number, fax, comments;
        book.GetEntry(i, name, number, fax, comments);
        text += name + "|" + number + "|" + fax + "|" + comments + ";";
    }
    return text;
}

std::string DescribePasswords(const COpPasswordList& list) {
    std::string text;
    for (const auto& [id, entry] : list.Entries()) {
        text += id + "=" + entry->m_strOperatorName + "," + (entry->IsHashed() ? "hashed" : "plain") +
                ", opens with";
        for (const char* typed : {"tulip-42", "Secret99", ""}) {
            if (entry->CheckPassword(typed)) {
                text += std::string(" '") + typed + "'";
            }
        }
        text += ";";
    }
    return text;
}

std::string DescribeAli(const CE911AliTextDefs& defs) {
    std::string text = "total " + std::to_string(defs.m_nTotalLength) + ";";
    for (const auto& [name, field] : defs.m_fields) {
        text += name + "=" + field->m_strFieldName + "," + std::to_string(field->m_nStart) + "," +
                std::to_string(field->m_nLength) + "," + std::to_string(field->m_nFieldNumber) + ";";
    }
    return text;
}

std::string DescribeGroups(const CGroupInfo& info) {
    std::string text = "current " + info.m_strCurrentGroup + ";";
    for (const auto& [name, group] : info.Groups()) {
        text += name + "=" + group->m_strUserName + "," + std::to_string(group->m_nGroupWordA) + "," +
                std::to_string(group->m_wGroupWordB) + ";";
    }
    return text;
}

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

struct CFormat {
    const char* m_folder;
    std::function<std::unique_ptr<CLoadedFormat>()> m_make;
    std::map<std::string, std::string> m_good;  // good file -> what it loads as
    std::string m_baseline;                     // good file loaded before each damaged one
    std::optional<std::string> m_afterDamage;   // what a refusal leaves when it empties the object
};

class StoredFormatsTest : public testing::Test {
protected:
    void SetUp() override {
        m_oldRoot = CRootFolder::Get();
        CRootFolder::Set(m_root.Path());
        fs::create_directory(m_root / "GROUPS");
        SetLogSink([this](std::string_view line) { m_log.emplace_back(line); });
    }
    void TearDown() override {
        SetLogSink(nullptr);
        CRootFolder::Set(m_oldRoot);
    }

    CTempDir m_root;
    fs::path m_oldRoot;
    std::vector<std::string> m_log;
};

}  // namespace

TEST_F(StoredFormatsTest, GoodFilesLoadTheirValuesAndDamagedOnesAreRefusedAndLogged) {
    const char* dataDir = std::getenv("VEXL_TEST_DATA_DIR");
    ASSERT_NE(dataDir, nullptr) << "VEXL_TEST_DATA_DIR names the folder of the stored-format files";

    // A book is read from its own place under the root folder.
    struct CBookSlot {
        std::unique_ptr<CPhoneBook> m_book;
    };
    const auto phoneBook = [this] {
        return Loaded<CBookSlot>(
            [this](CBookSlot& slot, const fs::path& file, fs::path& read) {
                read = m_root / "GROUPS" / "phnbk0.dat";
                if (slot.m_book == nullptr) {
                    fs::remove(read);
                    slot.m_book = std::make_unique<CPhoneBook>(0);
                }
                fs::copy_file(file, read, fs::copy_options::overwrite_existing);
                return slot.m_book->Load();
            },
            [](const CBookSlot& slot) { return slot.m_book != nullptr ? DescribeBook(*slot.m_book) : ""; });
    };
    const std::vector<CFormat> formats = {
        {"phonebook",
         phoneBook,
         {{"v1-two-entries.dat", "Fire HQ|5550100||Station 1;Police|5550199|5550198|;"}},
         "v1-two-entries.dat",
         ""},
        {"passwords",
         [] { return Loaded<COpPasswordList>(ByPath(&COpPasswordList::LoadFile), DescribePasswords); },
         {{"v1-two-operators.dat",
           "17=Ann Smith,plain, opens with 'tulip-42';23=Bob Jones,plain, opens with 'Secret99';"},
          // Ten million rounds would lock the login up: the form is damaged.
          {"v1-hostile-rounds.dat", "17=Ann Smith,hashed, opens with;"}},
         "v1-two-operators.dat",
         std::nullopt},
        {"alidefs",
         [] { return Loaded<CE911AliTextDefs>(ByPath(&CE911AliTextDefs::LoadFile), DescribeAli); },
         {{"v1-two-fields.dat", "total 80;Calling Number=Calling Number,1,10,1;NPA=NPA,11,3,0;"}},
         "v1-two-fields.dat",
         std::nullopt},
        {"groups",
         [] { return Loaded<CGroupInfo>(ByPath<CGroupInfo, bool>(&CGroupInfo::Load), DescribeGroups); },
         {{"v1-two-groups.dat", "current Day;Day=Day Shift,7,3;Night=Night Shift,0,0;"}},
         "v1-two-groups.dat",
         "current ;"},
        {"efj",
         [] { return Loaded<CEFJDatabase>(ByPath(&CEFJDatabase::LoadFile), DescribeEfj); },
         {{"v1-one-of-each.dat",
           "word 4660;unit 1234=Unit A,3,0;group 7=Group 7,1,2,25;site 3=North,2;status 5=En route;"}},
         "v1-one-of-each.dat",
         std::nullopt},
    };

    size_t damagedSeen = 0;
    for (const CFormat& format : formats) {
        const fs::path folder = fs::path(dataDir) / format.m_folder;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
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
                m_log.clear();
                EXPECT_TRUE(loaded->Load(file, read));
                EXPECT_EQ(loaded->Describe(), good->second);
                EXPECT_TRUE(m_log.empty());
                continue;
            }
            ASSERT_TRUE(name.starts_with("damaged-")) << "a good file without its expected values";
            ++damagedSeen;
            auto loaded = format.m_make();
            ASSERT_TRUE(loaded->Load(folder / format.m_baseline, read));
            const std::string before = loaded->Describe();
            m_log.clear();
            EXPECT_FALSE(loaded->Load(file, read));
            EXPECT_EQ(loaded->Describe(), format.m_afterDamage.value_or(before));
            ASSERT_EQ(m_log.size(), 1u);
            EXPECT_NE(m_log.front().find(read.string()), std::string::npos) << m_log.front();
        }
    }
    EXPECT_GE(damagedSeen, formats.size());
}
