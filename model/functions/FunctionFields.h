#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/FieldTable.h"
#include "model/functions/FunctionArchive.h"
#include "model/functions/StringListArchive.h"

// The own fields of the key-function classes, as field tables (see
// model/FieldTable.h). A key-function class's table lists its own fields in
// archive order; the defaults of the fields an older layout lacks are those
// of a new object (the member initialisers), so the table gives none.

// How a key-function class picks the layout of its own fields from the
// version DWORD it reads. A layout is a version number; 0 is a version the
// class does not know, which reads none of the own fields (they keep what
// they hold).
struct CVersionRule {
    enum class Kind : uint8_t {
        unchecked,  // the version is read and not compared: always the current layout
        threshold,  // compared as signed: above the current one is the current layout,
                    // below the oldest (0 and negative ones included) the oldest
        exact,      // each version from the oldest to the current one has its layout
        custom,     // the class's own mapping
    };
    Kind kind;
    // The version a store writes (the current layout).
    uint32_t written;
    uint32_t oldest = 1;
    uint32_t (*custom)(uint32_t stored) = nullptr;

    uint32_t LayoutOf(uint32_t stored) const {
        switch (kind) {
            case Kind::unchecked:
                return written;
            case Kind::threshold: {
                const auto version = static_cast<int32_t>(stored);
                if (version < static_cast<int32_t>(oldest)) {
                    return oldest;
                }
                return version > static_cast<int32_t>(written) ? written : stored;
            }
            case Kind::exact:
                return stored >= oldest && stored <= written ? stored : 0;
            case Kind::custom:
                return custom(stored);
        }
        return 0;
    }
};

constexpr CVersionRule UncheckedVersion(uint32_t written) {
    return {CVersionRule::Kind::unchecked, written};
}
constexpr CVersionRule VersionThreshold(uint32_t written) {
    return {CVersionRule::Kind::threshold, written};
}
constexpr CVersionRule ExactVersions(uint32_t oldest, uint32_t written) {
    return {CVersionRule::Kind::exact, written, oldest};
}
constexpr CVersionRule CustomVersionRule(uint32_t written, uint32_t (*layoutOf)(uint32_t stored)) {
    return {CVersionRule::Kind::custom, written, 1, layoutOf};
}

template <auto Member>
struct MemberOf;
template <class C, class M, M C::*P>
struct MemberOf<P> {
    using Class = C;
    using Type = M;
};

// How a load treats what an object list held before.
enum class ListLoad { replace, append };

// A list of owned objects, archived as the framework's object list. Copies
// are deep (the entry class's CopyFrom); entries compare by what they store.
template <auto Member, NullEntries Nulls, ListLoad Load = ListLoad::replace>
struct ObjectListField {
    using T = typename MemberOf<Member>::Class;
    using Entry = typename MemberOf<Member>::Type::value_type::element_type;

    static void Exchange(CArchive& ar, T& obj) {
        auto& list = obj.*Member;
        if (ar.IsStoring()) {
            WriteObjectList(ar, list);
            return;
        }
        auto loaded = ReadObjectList<Entry>(ar, Nulls);
        if constexpr (Load == ListLoad::append) {
            for (auto& entry : loaded) {
                list.push_back(std::move(entry));
            }
        } else {
            list = std::move(loaded);
        }
    }
    static void Copy(T& dst, const T& src) {
        typename MemberOf<Member>::Type list;
        list.reserve((src.*Member).size());
        for (const auto& entry : src.*Member) {
            std::unique_ptr<Entry> copy;
            if (entry != nullptr) {
                copy = std::make_unique<Entry>();
                copy->CopyFrom(*entry);
            }
            list.push_back(std::move(copy));
        }
        dst.*Member = std::move(list);
    }
    static bool Equal(const T& a, const T& b) {
        const auto& left = a.*Member;
        const auto& right = b.*Member;
        if (left.size() != right.size()) {
            return false;
        }
        for (size_t i = 0; i < left.size(); ++i) {
            if (!SameStoredObject(left[i].get(), right[i].get())) {
                return false;
            }
        }
        return true;
    }
    // Appends an entry; an entry class with a field table of its own gets
    // every field changed.
    static void Change(T& obj) {
        auto entry = std::make_unique<Entry>();
        if constexpr (requires { Entry::Fields(); }) {
            for (const auto& field : Entry::Fields()) {
                ChangeField<Entry>(*entry, field);
            }
        }
        (obj.*Member).push_back(std::move(entry));
    }

    static constexpr CFieldOps<T> kOps{&Exchange, &Copy, &Equal, &Change};
};

// One owned polymorphic object (null allowed), archived as an object
// record. Copies are clones; objects compare by what they store.
template <auto Member>
struct OwnedObjectField {
    using T = typename MemberOf<Member>::Class;
    using Object = typename MemberOf<Member>::Type::element_type;

    static void Exchange(CArchive& ar, T& obj) {
        if (ar.IsStoring()) {
            ar.WriteObject((obj.*Member).get());
        } else {
            (obj.*Member).reset();
            obj.*Member = ar.ReadObject<Object>();
        }
    }
    static void Copy(T& dst, const T& src) {
        dst.*Member = src.*Member != nullptr ? (src.*Member)->Clone() : nullptr;
    }
    static bool Equal(const T& a, const T& b) {
        return SameStoredObject((a.*Member).get(), (b.*Member).get());
    }
    static void Change(T& obj) {
        if (obj.*Member != nullptr) {
            (obj.*Member).reset();
        } else {
            obj.*Member = std::make_unique<Object>();
        }
    }

    static constexpr CFieldOps<T> kOps{&Exchange, &Copy, &Equal, &Change};
};

// Whether a copy of a string list keeps its empty strings.
enum class EmptyStrings { kept, dropped };

// A list of strings in the framework's form (a count, then each string).
template <auto Member, EmptyStrings Empties = EmptyStrings::kept>
struct StringListField {
    using T = typename MemberOf<Member>::Class;

    static void Exchange(CArchive& ar, T& obj) { SerializeStringList(ar, obj.*Member); }
    static void Copy(T& dst, const T& src) {
        if constexpr (Empties == EmptyStrings::kept) {
            dst.*Member = src.*Member;
        } else {
            std::vector<std::string> list;
            for (const std::string& text : src.*Member) {
                if (!text.empty()) {
                    list.push_back(text);
                }
            }
            dst.*Member = std::move(list);
        }
    }
    static bool Equal(const T& a, const T& b) { return a.*Member == b.*Member; }
    static void Change(T& obj) { (obj.*Member).push_back("x"); }

    static constexpr CFieldOps<T> kOps{&Exchange, &Copy, &Equal, &Change};
};

// An embedded record with a field table of its own (R::Fields(), one
// layout), archived as its fields in order.
template <auto Member>
struct RecordField {
    using T = typename MemberOf<Member>::Class;
    using R = typename MemberOf<Member>::Type;

    static void Exchange(CArchive& ar, T& obj) { ExchangeFields<R>(ar, obj.*Member, R::Fields(), 1); }
    static void Copy(T& dst, const T& src) { CopyFields<R>(dst.*Member, src.*Member, R::Fields()); }
    static bool Equal(const T& a, const T& b) { return FieldsEqual<R>(a.*Member, b.*Member, R::Fields()); }
    static void Change(T& obj) {
        for (const auto& field : R::Fields()) {
            ChangeField<R>(obj.*Member, field);
        }
    }

    static constexpr CFieldOps<T> kOps{&Exchange, &Copy, &Equal, &Change};
};
