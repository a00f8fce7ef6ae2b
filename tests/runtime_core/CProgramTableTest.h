#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/cards/CCardDef.h"
#include "platform/CRootFolder.h"
#include "runtime/core/CCardTable.h"
#include "runtime/core/RuntimeGlobals.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardTableTestUtil.h"

// A test on the program's card table and runtime globals: definitions are
// added to the program's table and built with Build(); the table, the busy
// maps, the patch-group registry and the assignment map are emptied and
// the root folder (a fresh temporary folder meanwhile) restored afterwards.
class CProgramTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldRoot = CRootFolder::Get();
        CRootFolder::Set(m_root.Path());
        ResetGlobals();
    }
    void TearDown() override {
        ResetGlobals();
        CRootFolder::Set(m_oldRoot);
    }

    template <class D>
    D* AddCard(const std::string& name, uint16_t cage, uint16_t slot) {
        return AddCardDefinition<D>(name, cage, slot);
    }
    void Build() { TheCardTable().BuildCardTable(&TheCardTable()); }
    template <class R>
    R* Card(int index) {
        return DynamicDowncast<R>(TheCardTable().GetCard(index));
    }

    CTempDir m_root;

private:
    static void ResetGlobals() {
        TheCardTable().Clear();
        TheLocalBusyMap().RemoveAll();
        TheCrossBusyMap().RemoveAll();
        ThePatchGroupRegistry().RemoveAll();
        TheAssignmentMap().RemoveAll();
    }

    std::filesystem::path m_oldRoot;
};
