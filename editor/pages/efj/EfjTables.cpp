/*
 * Describes four keyed tables of the trunking database as data plus small functions, so that
 * generic page code can list, add, edit and delete entries without knowing their classes. Each
 * spec is a function-local static, built on the first call and shared by reference afterwards. Its
 * functions take the database as an argument and hold no state of their own. Values travel as a
 * list in the order of the spec's fields, with the key at index 0, so the field list and the
 * functions that index it must change together.
 */
#include "editor/pages/efj/EfjTables.h"

#include "editor/pages/engine/PageText.h"
#include "model/sidefiles/CEFJDatabase.h"

namespace {

using EKind = CEFJEntryField::EKind;

// The format must consume exactly one int, since asprintf does not check it. "%04d" turns 7 into
// "0007"; a number wider than the padding is shown whole.
QString Padded(const char* format, int value) {
    return QString::asprintf(format, value);
}

// Site 0 means that no site is assigned and shows as an empty cell, without asking the database
// for a name.
QString SiteText(const CEFJDatabase& efj, uint16_t site) {
    return site == 0 ? QString() : ShownText(efj.GetSiteName(site));
}

// The entries of one map of the database, by key.
template <class T>
std::vector<std::pair<uint16_t, CObject*>> EntriesOf(const CEFJDatabase::Map<T>& map) {
    // The pointers are borrowed: the map keeps ownership, so an entry erased or replaced later
    // leaves its pointer here dangling.
    std::vector<std::pair<uint16_t, CObject*>> entries;
    for (const auto& [key, entry] : map) {
        // A key without an object is left out, because the row functions dereference the entry
        // they are given.
        if (entry != nullptr) {
            entries.emplace_back(key, entry.get());
        }
    }
    return entries;
}

// Puts a new entry under the key in values[0] and returns it for the caller to fill in. An entry
// already under that key is replaced and destroyed, so a duplicate has to be refused before this
// is called.
template <class T>
T* Stored(CEFJDatabase::Map<T>& map, const CEFJEntryValues& values) {
    auto entry = std::make_unique<T>();
    // Taken before the move, which leaves the local pointer empty; the object itself stays at the
    // same address inside the map.
    T* made = entry.get();
    map[static_cast<uint16_t>(values[0].number)] = std::move(entry);
    return made;
}

// Keeps the low 16 bits, so 65537 would become 1. The numeric fields below have ranges that end at
// 8162 or lower, well inside a word.
uint16_t Word(const CEFJEntryValue& value) {
    return static_cast<uint16_t>(value.number);
}

}  // namespace

// Sites are keyed by number, and the other tables refer to them by that key, turning it into a
// name only for display.
const CEFJTableSpec& EfjSiteTable() {
    // Fields: site number, name, status repeater.
    static const CEFJTableSpec spec = {
        270,
        "Site Assignments",
        715,
        {{"Site #", 4, false}, {"Name", 12, false}, {"Status Repeater #", 10, true}},
        272,
        "Add A New Site Name",
        "Edit A Site Name",
        {{718, EKind::integer, "Site Number", "(1-30)", 1, 30},
         {716, EKind::text, "Site Name", "", 0, 0},
         {717, EKind::integer, "Status Repeater Number", "(1-30)", 1, 30}},
        "Site Number: %d has already been entered!",
        [](const CEFJDatabase& efj) { return EntriesOf(efj.m_sites); },
        [](const CEFJDatabase&, uint16_t key, const CObject& entry) {
            // The cast is unchecked, so the entry must come from this table's own map; the same
            // holds for the casts in the other specs.
            const auto& site = static_cast<const CEFJ_SiteEntry&>(entry);
            return QStringList{Padded("%04d", key), ShownText(site.m_strName),
                               Padded("%d", site.m_wStatusRepeater)};
        },
        [] {
            // A new entry starts with the lowest number its ranges allow and an empty name. In a
            // text field's value the number is unused and stays 0.
            return CEFJEntryValues{{1, {}}, {0, {}}, {1, {}}};
        },
        [](uint16_t key, const CObject& entry) {
            const auto& site = static_cast<const CEFJ_SiteEntry&>(entry);
            return CEFJEntryValues{{key, {}}, {0, site.m_strName}, {site.m_wStatusRepeater, {}}};
        },
        [](CEFJDatabase& efj, const CEFJEntryValues& values) -> CObject* {
            // Values 1 and 2 are the name and the status repeater; the key at 0 has been used by
            // Stored.
            auto* site = Stored(efj.m_sites, values);
            site->m_strName = values[1].text;
            site->m_wStatusRepeater = Word(values[2]);
            return site;
        },
        [](CObject& entry, const CEFJEntryValues& values) {
            // Editing changes the object in place and ignores values[0], so the entry stays under
            // its old key and pointers to it remain valid.
            auto& site = static_cast<CEFJ_SiteEntry&>(entry);
            site.m_strName = values[1].text;
            site.m_wStatusRepeater = Word(values[2]);
        },
        [](const CEFJDatabase& efj, const CObject* entry) { return FindMapKey(efj.m_sites, entry); },
        [](CEFJDatabase& efj, uint16_t key) { efj.m_sites.erase(key); },
    };
    return spec;
}

// The hang time is held as whole tenths of a second, which is why its range is 0 to 255 for the 0
// to 25.5 seconds shown.
const CEFJTableSpec& EfjGroupTable() {
    // Fields: group id, name, home, site, hang time.
    static const CEFJTableSpec spec = {
        269,
        "Talk Groups Table",
        713,
        {{"GID", 4, false},
         {"Name", 8, false},
         {"Home", 4, false},
         {"Site", 8, false},
         {"Hang Time", 8, false}},
        273,
        "Add A New Talk Group",
        "Edit A Talk Group",
        {{728, EKind::integer, "GID", "(1-225)", 1, 225},
         {724, EKind::text, "Group Name", "", 0, 0},
         {720, EKind::integer, "Home Repeater Number", "(1-30)", 1, 30},
         {726, EKind::site, "Site Name", "", 0, 0},
         {723, EKind::tenths, "Hang Time", "(0-25.5 sec.)", 0, 255}},
        "GID Number: %d has already been entered!",
        [](const CEFJDatabase& efj) { return EntriesOf(efj.m_groups); },
        [](const CEFJDatabase& efj, uint16_t key, const CObject& entry) {
            const auto& group = static_cast<const CEFJ_GIDEntry&>(entry);
            // Dividing by 10.0 gives the seconds: a stored 15 shows as "1.5" and 255 as "25.5".
            return QStringList{Padded("%04d", key), ShownText(group.m_strName), Padded("%d", group.m_wHome),
                               SiteText(efj, group.m_wSite),
                               QString::asprintf("%3.1f", static_cast<double>(group.m_wHangTime) / 10.0)};
        },
        [] {
            // Home and site start at 1 and the hang time at 0.
            return CEFJEntryValues{{1, {}}, {0, {}}, {1, {}}, {1, {}}, {0, {}}};
        },
        [](uint16_t key, const CObject& entry) {
            const auto& group = static_cast<const CEFJ_GIDEntry&>(entry);
            return CEFJEntryValues{{key, {}},
                                   {0, group.m_strName},
                                   {group.m_wHome, {}},
                                   {group.m_wSite, {}},
                                   {group.m_wHangTime, {}}};
        },
        [](CEFJDatabase& efj, const CEFJEntryValues& values) -> CObject* {
            // Values 2, 3 and 4 are home, site and hang time, the last still in tenths.
            auto* group = Stored(efj.m_groups, values);
            group->m_strName = values[1].text;
            group->m_wHome = Word(values[2]);
            group->m_wSite = Word(values[3]);
            group->m_wHangTime = Word(values[4]);
            return group;
        },
        [](CObject& entry, const CEFJEntryValues& values) {
            auto& group = static_cast<CEFJ_GIDEntry&>(entry);
            group.m_strName = values[1].text;
            group.m_wHome = Word(values[2]);
            group.m_wSite = Word(values[3]);
            group.m_wHangTime = Word(values[4]);
        },
        [](const CEFJDatabase& efj, const CObject* entry) { return FindMapKey(efj.m_groups, entry); },
        [](CEFJDatabase& efj, uint16_t key) { efj.m_groups.erase(key); },
    };
    return spec;
}

// Here the site comes before the home, the reverse of the group table, so the indexes 2 and 3 swap
// their meaning between the two specs.
const CEFJTableSpec& EfjUnitTable() {
    // Fields: unit id, name, site, home.
    static const CEFJTableSpec spec = {
        268,
        "UID Table",
        709,
        {{"UID", 4, false}, {"Name", 8, false}, {"Site", 8, false}, {"Home", 4, false}},
        274,
        "Add A New UID",
        "Edit A UID",
        {{725, EKind::integer, "UID", "(1-8162)", 1, 8162},
         {724, EKind::text, "Name", "", 0, 0},
         {726, EKind::site, "Default Site Name", "", 0, 0},
         {727, EKind::integer, "Default Home Repeater #", "(1-30)", 1, 30}},
        "UID Number: %d has already been entered!",
        [](const CEFJDatabase& efj) { return EntriesOf(efj.m_units); },
        [](const CEFJDatabase& efj, uint16_t key, const CObject& entry) {
            const auto& unit = static_cast<const CEFJ_UIDEntry&>(entry);
            // The cells follow the column order, with the site shown by name rather than by its
            // stored number.
            return QStringList{Padded("%04d", key), ShownText(unit.m_strName), SiteText(efj, unit.m_wSite),
                               Padded("%d", unit.m_wHome)};
        },
        [] {
            return CEFJEntryValues{{1, {}}, {0, {}}, {1, {}}, {1, {}}};
        },
        [](uint16_t key, const CObject& entry) {
            const auto& unit = static_cast<const CEFJ_UIDEntry&>(entry);
            // Must mirror the order in which the two functions below read the values, or an
            // unchanged edit would exchange site and home.
            return CEFJEntryValues{{key, {}}, {0, unit.m_strName}, {unit.m_wSite, {}}, {unit.m_wHome, {}}};
        },
        [](CEFJDatabase& efj, const CEFJEntryValues& values) -> CObject* {
            auto* unit = Stored(efj.m_units, values);
            unit->m_strName = values[1].text;
            unit->m_wSite = Word(values[2]);
            unit->m_wHome = Word(values[3]);
            return unit;
        },
        [](CObject& entry, const CEFJEntryValues& values) {
            // The unit id is the map key and not a member written here, so only name, site and
            // home change.
            auto& unit = static_cast<CEFJ_UIDEntry&>(entry);
            unit.m_strName = values[1].text;
            unit.m_wSite = Word(values[2]);
            unit.m_wHome = Word(values[3]);
        },
        [](const CEFJDatabase& efj, const CObject* entry) { return FindMapKey(efj.m_units, entry); },
        [](CEFJDatabase& efj, uint16_t key) { efj.m_units.erase(key); },
    };
    return spec;
}

// Codes run from 0 to 7, so unlike in the other tables 0 is a valid key.
const CEFJTableSpec& EfjStatusTable() {
    // Fields: status code, text.
    static const CEFJTableSpec spec = {
        271,
        "Status Codes",
        715,
        {{"Code", 4, false}, {"Status", 12, false}},
        275,
        "Add A New Status",
        "Edit A Status",
        {{748, EKind::integer, "Status Code", "", 0, 7}, {729, EKind::text, "Status Name", "", 0, 0}},
        "Status code: %d has already been entered!",
        [](const CEFJDatabase& efj) { return EntriesOf(efj.m_statuses); },
        [](const CEFJDatabase&, uint16_t key, const CObject& entry) {
            return QStringList{Padded("%02d", key),
                               ShownText(static_cast<const CEFJ_StatusEntry&>(entry).m_strText)};
        },
        [] {
            // The first value is the code, starting at 0; the second is the empty status text.
            return CEFJEntryValues{{0, {}}, {0, {}}};
        },
        [](uint16_t key, const CObject& entry) {
            return CEFJEntryValues{{key, {}}, {0, static_cast<const CEFJ_StatusEntry&>(entry).m_strText}};
        },
        [](CEFJDatabase& efj, const CEFJEntryValues& values) -> CObject* {
            // The code lives only in the map key; the text is all that is written to the entry.
            auto* status = Stored(efj.m_statuses, values);
            status->m_strText = values[1].text;
            return status;
        },
        [](CObject& entry, const CEFJEntryValues& values) {
            static_cast<CEFJ_StatusEntry&>(entry).m_strText = values[1].text;
        },
        [](const CEFJDatabase& efj, const CObject* entry) { return FindMapKey(efj.m_statuses, entry); },
        [](CEFJDatabase& efj, uint16_t key) { efj.m_statuses.erase(key); },
    };
    return spec;
}
