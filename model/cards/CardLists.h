#pragma once

#include <memory>
#include <vector>

#include "platform/CArchive.h"
#include "platform/Exceptions.h"

// The owned object lists of the card definitions (the frequency list, the
// busy/mute lists): archived as a collection count, then each element as an
// object record of the element class. Loading replaces what the list held;
// a null element is damage, since no writer stores one.
template <class T>
void SerializeOwnedList(CArchive& ar, std::vector<std::unique_ptr<T>>& list) {
    if (ar.IsStoring()) {
        ar.WriteCount(list.size());
        for (const auto& element : list) {
            ar.WriteObject(element.get());
        }
        return;
    }
    // Every object record takes at least its 2-byte tag.
    const size_t count = ar.ReadCount(2);
    std::vector<std::unique_ptr<T>> loaded;
    loaded.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        auto element = ar.ReadObject<T>();
        if (element == nullptr) {
            throw CArchiveException(CArchiveException::generic, "null element in a card list");
        }
        loaded.push_back(std::move(element));
    }
    list = std::move(loaded);
}

// Replaces the list by deep copies of the source's elements (CopyFrom).
template <class T>
void CopyOwnedList(std::vector<std::unique_ptr<T>>& list, const std::vector<std::unique_ptr<T>>& source) {
    if (&list == &source) {
        return;
    }
    std::vector<std::unique_ptr<T>> copies;
    copies.reserve(source.size());
    for (const auto& element : source) {
        auto copy = std::make_unique<T>();
        copy->CopyFrom(*element);
        copies.push_back(std::move(copy));
    }
    list = std::move(copies);
}
