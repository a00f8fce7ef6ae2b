#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/cards/CCardDef.h"
#include "platform/CRootFolder.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardTableTestUtil.h"

// A test on the program's card table and runtime globals: definitions are
// added to the program's table and built with Build(); the table and every
// runtime global start and end empty, and the root folder is a fresh
// temporary folder meanwhile.
class CProgramTableTest : public ::testing::Test {
protected:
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
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
};
