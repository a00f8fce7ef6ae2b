/*
 * Tests how a CRtFunction comes by its handler and what becomes of both. CreateHandler takes the
 * function type from the key view if there is one, else from its argument, and the factory makes
 * the class registered under that type's handler name, or a plain CKeyPressHndlr. Handlers of keys
 * enter a shared notification registry according to their binding and leave it when destroyed,
 * while handlers of built macro steps stay out. The remaining tests cover the running position a
 * handler works in, the pending mode and the recording of keys as macro steps.
 */
#include "runtime/keys/core/CRtFunction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/FunctionTypes.h"
#include "model/RuntimeServices.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CardServices.h"
#include "model/functions/CMacroDesignMode.h"
#include "model/functions/COpfnMacro.h"
#include "model/functions/COpfnMacroArray.h"
#include "model/functions/PlainEfjFunctions.h"
#include "model/functions/PlainMacroSelectFunctions.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/HandlerTypes.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CTestKeyView.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// Stands in for the select key's handler until that family registers its
// own class under the name; it notes the order of the creation calls.
class CStandInSelectHndlr : public CKeyPressHndlr {
public:
    static const CRuntimeClass classRecord;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static std::unique_ptr<CObject> Create() { return std::make_unique<CStandInSelectHndlr>(); }

    void RegisterHandler() override {
        // Notes whether key and function data were both set at the time of the call, so a test can
        // see that attaching came before registering.
        calls.push_back(GetRtFunction() != nullptr && m_pFunctionData != nullptr ? "register attached"
                                                                                 : "register");
        // The base does the real registering, which the registry counts in the tests depend on.
        CKeyPressHndlr::RegisterHandler();
    }
    void InitHandler() override { calls.emplace_back("init"); }

    // Static because the factory makes the handler, so a test has no object to ask beforehand; it
    // therefore has to be cleared between tests.
    static inline std::vector<std::string> calls;
};

// The record carries the name that HandlerClassName gives for type 47, so a lookup by that name
// finds this class.
const CRuntimeClass CStandInSelectHndlr::classRecord = {"CSelectHndlr", 0, &CStandInSelectHndlr::Create,
                                                        RUNTIME_CLASS(CKeyPressHndlr)};
// Registers during static initialisation, after classRecord, which is defined above it. Checks on
// the noted calls are made only if this is true.
const bool g_standInRegistered = CRuntimeClass::Register(&CStandInSelectHndlr::classRecord);

constexpr uint16_t kSelect = 47;

// The card is filled in whatever the binding kind, so even an unbound function has a circuit
// address whose registry count can be checked. It is the address of the TRC that SetUp adds.
std::unique_ptr<CSelect> SelectFunction(uint16_t bindingKind) {
    auto function = std::make_unique<CSelect>();
    function->m_wBindingKind = bindingKind;
    function->m_card = CCardData(1, 1, 3);
    return function;
}

const char* ClassName(const CObject* obj) {
    return obj->GetRuntimeClass()->m_lpszClassName;
}

class CRtFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        CStandInSelectHndlr::calls.clear();
        AddCardDefinition<CTrcInfo>("TRC 1", 1, 3, m_source);
        // The table is built from m_source, so the card definition has to be in there first.
        TheCardTable().BuildCardTable(&m_source);
    }
    void TearDown() override {
        // The registries outlive the test and hold handler pointers; an entry left behind would
        // upset the counts of the next test.
        ResourceRegistry().RemoveAll();
        FunctionTypeRegistry().RemoveAll();
        AssignableChannelRegistry().RemoveAll();
    }

    // Declared before m_source, so it is set up first and destroyed last.
    CPositionRuntimeGuard m_globals;
    CQelMap m_source;
};

}  // namespace

// Which function types have a handler class of their own: the unassigned
// ids, the trunking types without a handler and every id above 156 get the
// plain base.
TEST(HandlerTypesTest, NamesTheHandlerClassOfEveryFunctionType) {
    // These 18 ids are the gaps from 0 to 156; with the 44 ids from 157 to 200 the loop below
    // expects no name for 62 of its 201 ids.
    std::set<int> plain = {0, 7, 15, 35, 41, 64, 65, 85, 87, 88, 89, 90, 91, 92, 93, 95, 96, 100};
    for (int id = 157; id <= 200; ++id) {
        plain.insert(id);
    }
    for (int id = 0; id <= 200; ++id) {
        SCOPED_TRACE(id);
        const char* name = HandlerClassName(static_cast<uint16_t>(id));
        EXPECT_EQ(name == nullptr, plain.contains(id));
        if (name != nullptr) {
            EXPECT_NE(FindFunctionType(static_cast<uint16_t>(id)), nullptr);
        }
        // A class registered under the name is what the factory makes, else
        // the plain base.
        const CRuntimeClass* registered = name != nullptr ? CRuntimeClass::FromName(name) : nullptr;
        // The factory only makes the handler; key and function data stay null until it is
        // attached, as the last two checks of the loop show.
        const std::unique_ptr<CKeyPressHndlr> handler = NewHandlerOfType(static_cast<uint16_t>(id));
        ASSERT_NE(handler, nullptr);
        // Which classes are registered depends on what is linked into the test program, so the
        // expected class is looked up and not written down.
        EXPECT_EQ(handler->GetRuntimeClass(),
                  registered != nullptr ? registered : RUNTIME_CLASS(CKeyPressHndlr));
        EXPECT_EQ(handler->GetRtFunction(), nullptr);
        EXPECT_EQ(handler->m_pFunctionData, nullptr);
    }

    // The loop above would not notice two names swapped between types; these fixed pairs pin down
    // some of them.
    const struct {
        uint16_t id;
        const char* name;
    } named[] = {{1, "CAlertHndlr"},
                 {22, "CDTMFBurstToneHndlr"},
                 {27, "CEncoderPicklistHndlr"},
                 {47, "CSelectHndlr"},
                 {75, "CPhoneAddHndlr"},
                 {131, "CE911RingBackHndlr"},
                 {135, "CE911AniAliDisplayClearHndlr"},
                 {156, "CCallNotesDisplayHndlr"}};
    for (const auto& entry : named) {
        EXPECT_STREQ(HandlerClassName(entry.id), entry.name) << entry.id;
    }

    std::set<int> sustain;
    for (const HandlerTypeInfo& type : HandlerTypes()) {
        if (std::strcmp(type.handlerBase, "CSustainKeyPressHndlr") == 0) {
            sustain.insert(type.id);
        }
        // A family that registers its class derives it from the base the
        // table names.
        const CRuntimeClass* cls = CRuntimeClass::FromName(type.handlerClass);
        if (cls != nullptr && cls != &CStandInSelectHndlr::classRecord) {
            EXPECT_STREQ(cls->m_pBaseClass->m_lpszClassName, type.handlerBase) << type.id;
        }
    }
    EXPECT_EQ(sustain, (std::set<int>{34, 48, 56, 57, 61, 115}));
}

TEST_F(CRtFunctionTest, TakesTheFunctionTypeFromItsKeyView) {
    auto view = std::make_unique<CTestKeyView>(SelectFunction(BIND_TRC));
    // Fetched before the view moves into the key. Moving the unique_ptr leaves the function object
    // where it is, so the pointer can still be compared below.
    CData* function = view->GetFunctionData();
    CRtFunction key(std::move(view));

    key.CreateHandler(200);

    CKeyPressHndlr* handler = key.GetHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_STREQ(ClassName(handler), "CSelectHndlr");
    EXPECT_EQ(handler->GetRtFunction(), &key);
    EXPECT_EQ(handler->m_pFunctionData, function);
    // Registered under the TRC's circuit address.
    const uint16_t address = CardSubAddress(function->m_card, 0);
    EXPECT_EQ(handler->GetRegisteredKey(), address);
    EXPECT_EQ(ResourceRegistry().GetCount(address), 1);
    if (g_standInRegistered) {
        // Attaching has to come first, because registering reads the binding and the card from the
        // function data.
        EXPECT_EQ(CStandInSelectHndlr::calls, (std::vector<std::string>{"register attached", "init"}));
    }
}

TEST_F(CRtFunctionTest, TypesWithoutAClassOfTheirOwnGetThePlainHandler) {
    // Without a view the argument counts: 0 and 90 are ids without a handler name and 200 lies
    // above the last named id, 156.
    for (uint16_t id : {0, 90, 200}) {
        SCOPED_TRACE(id);
        CRtFunction step;
        step.CreateHandler(id);
        ASSERT_NE(step.GetHandler(), nullptr);
        EXPECT_EQ(step.GetHandler()->GetRuntimeClass(), RUNTIME_CLASS(CKeyPressHndlr));
        EXPECT_EQ(step.GetHandler()->GetRtFunction(), &step);
        EXPECT_EQ(step.GetHandler()->m_pFunctionData, nullptr);
        EXPECT_EQ(step.GetKeyView(), nullptr);
    }

    // Made by class name it holds neither a view nor a handler.
    const auto named = DowncastOwned<CRtFunction>(CRuntimeClass::FromName("CRtFunction")->CreateObject());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetKeyView(), nullptr);
    EXPECT_EQ(named->GetHandler(), nullptr);

    // A key without a function object is type 0 whatever the argument, and
    // registers nowhere.
    CRtFunction key(std::make_unique<CTestKeyView>());
    key.CreateHandler(kSelect);
    ASSERT_NE(key.GetHandler(), nullptr);
    // Had the argument counted, type 47 would have given the class registered for Select keys.
    EXPECT_EQ(key.GetHandler()->GetRuntimeClass(), RUNTIME_CLASS(CKeyPressHndlr));
    EXPECT_EQ(key.GetHandler()->GetRegisteredKey(), CKeyPressHndlr::kNoAddress);
}

TEST_F(CRtFunctionTest, AHandlerWorksInTheRunningPositionOfItsKey) {
    {
        CPositionRuntime other;
        {
            // The inner scope destroys the key while its runtime still exists, so that the
            // selection list can be examined afterwards.
            CRtFunction key(other);
            key.CreateHandler(0);
            CKeyPressHndlr* handler = key.GetHandler();
            ASSERT_NE(handler, nullptr);
            EXPECT_EQ(&handler->Runtime(), &other);
            // Puts the handler at index 0 of the other runtime's list, to see below that its
            // destruction takes it out again.
            ASSERT_EQ(other.SelectionList().Add(handler), 0);

            // Made by class name a handler works in the program's running
            // position until it is attached to a key.
            CKeyPressHndlr loose;
            EXPECT_EQ(&loose.Runtime(), &ThePositionRuntime());
            loose.Attach(&key);
            EXPECT_EQ(&loose.Runtime(), &other);
        }
        // The handler left the selection of its own position as it went.
        EXPECT_EQ(other.SelectionList().GetLastUsedIndex(), -1);
    }
    // The runtime above took the card services over; give them back.
    InstallCardNameLookup(&ThePositionRuntime().CardTable());
    ResetRuntimeGlobals();

    CRtFunction plain;
    plain.CreateHandler(0);
    EXPECT_EQ(&plain.Runtime(), &ThePositionRuntime());
    EXPECT_EQ(&plain.GetHandler()->Runtime(), &ThePositionRuntime());
}

TEST_F(CRtFunctionTest, ASecondHandlerReplacesTheFirstInTheRegistry) {
    // An unbound function registers under its function type, here 47, and not under a card
    // address.
    auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(SelectFunction(BIND_NOT_BOUND)));
    key->CreateHandler(0);
    const CKeyPressHndlr* first = key->GetHandler();
    EXPECT_EQ(FunctionTypeRegistry().GetCount(kSelect), 1);

    key->CreateHandler(0);
    // The count stays at 1 because the first handler leaves the registry when it is replaced;
    // otherwise the list would keep a pointer to a destroyed object.
    EXPECT_EQ(FunctionTypeRegistry().GetCount(kSelect), 1);
    CKeyPressHndlr* listed = nullptr;
    ASSERT_EQ(FunctionTypeRegistry().GetCurrentHead(listed), 1);
    EXPECT_EQ(listed, key->GetHandler());
    // Only the pointer value is used, as the first handler may be gone by now. It is not compared
    // with the second, which could have been given the same address.
    EXPECT_NE(first, nullptr);

    key.reset();
    EXPECT_EQ(FunctionTypeRegistry().GetCount(kSelect), 0);
}

TEST_F(CRtFunctionTest, DeletingTheKeyThatHoldsThePendingModeEndsIt) {
    auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(SelectFunction(BIND_NOT_BOUND)));
    key->CreateHandler(0);
    key->GetHandler()->BeginChannelKeyMode(kSelect, 1);
    // The pending mode is kept as a plain pointer to the key, which is why the key's destruction
    // has to clear it.
    ASSERT_EQ(GetPendingModeFunction(), key.get());

    key.reset();
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
}

// A built macro step has a handler working on the step's function object,
// set up but in neither notification registry.
TEST_F(CRtFunctionTest, ABuiltMacroStepHearsNoNotification) {
    ASSERT_NE(TheMacroHandlerBuilder(), nullptr);
    const std::unique_ptr<CSelect> onTrc = SelectFunction(BIND_TRC);
    const std::unique_ptr<CSelect> byType = SelectFunction(BIND_NOT_BOUND);
    const std::unique_ptr<CSelect> assignable = SelectFunction(BIND_ASSIGNABLE);
    // Gives the third function a registry key of its own, so that the count for channel 7 below
    // means something.
    assignable->m_wAssignableChannel = 7;
    // One function for each way a key can be registered: by circuit address, by function type and
    // by assignable channel.
    for (const CData* function :
         {static_cast<const CData*>(onTrc.get()), static_cast<const CData*>(byType.get()),
          static_cast<const CData*>(assignable.get())}) {
        CStandInSelectHndlr::calls.clear();
        COpfnMacro step;
        ASSERT_TRUE(step.BuildHandler(function));

        CKeyPressHndlr* handler = GetStepHandler(step);
        ASSERT_NE(handler, nullptr);
        // The step works on an object of its own: the function passed in still belongs to the
        // test's unique_ptr, so freeing the step must not touch it.
        EXPECT_EQ(handler->m_pFunctionData, step.m_pFunction.get());
        EXPECT_EQ(handler->GetKeyView(), nullptr);
        EXPECT_EQ(ResourceRegistry().GetCount(CardSubAddress(function->m_card, 0)), 0);
        EXPECT_EQ(FunctionTypeRegistry().GetCount(kSelect), 0);
        EXPECT_EQ(AssignableChannelRegistry().GetCount(7), 0);
        if (g_standInRegistered) {
            // Building runs the register and init pair twice, the first time before key and
            // function data are both set and the second time with both. Both rounds reach the base
            // class, yet the counts above show that no entry remains.
            EXPECT_EQ(CStandInSelectHndlr::calls,
                      (std::vector<std::string>{"register", "init", "register attached", "init"}));
        }
        // Freeing drops the handler and the step's function together, as the handler points into
        // that function.
        step.FreeHandler();
        EXPECT_EQ(GetStepHandler(step), nullptr);
        EXPECT_EQ(step.m_pFunction, nullptr);
    }
}

// A step whose stored binding its type cannot have (a Select key bound to a
// telephone line card) runs unbound, as such a key on a screen does.
TEST_F(CRtFunctionTest, AMacroStepBoundToATargetItsTypeCannotHaveIsLeftUnbound) {
    const std::unique_ptr<CSelect> onQpl = SelectFunction(BIND_QPL);
    ASSERT_FALSE(onQpl->HasPossibleBinding());
    COpfnMacro step;
    ASSERT_TRUE(step.BuildHandler(onQpl.get()));
    // The binding is changed in the step's own function only. With the kind gone the card address
    // no longer counts, so nothing is registered under it.
    EXPECT_EQ(step.m_pFunction->m_wBindingKind, BIND_NOT_BOUND);
    EXPECT_EQ(ResourceRegistry().GetCount(CardSubAddress(onQpl->m_card, 0)), 0);
    step.FreeHandler();

    const std::unique_ptr<CSelect> onTrc = SelectFunction(BIND_TRC);
    // The same step can be built again once it has been freed, and a binding the type can have is
    // kept.
    ASSERT_TRUE(step.BuildHandler(onTrc.get()));
    EXPECT_EQ(step.m_pFunction->m_wBindingKind, BIND_TRC);
    step.FreeHandler();
}

// Notifications by function type and by resource reach a key's handler but
// not the handler of a built step with the same function. Type 90 keeps the
// plain handler, which follows a notification of its own type and binding
// with its on flag.
TEST_F(CRtFunctionTest, NotificationsReachKeysButNotBuiltSteps) {
    constexpr uint16_t kPlainType = 90;
    CRegistryKeyHost services;
    // The guard is declared after the host, so it is destroyed before the host it refers to.
    CKeyHandlerHostGuard installed(&services);
    for (uint16_t kind : {BIND_NOT_BOUND, BIND_TRC}) {
        SCOPED_TRACE(kind);
        auto function = std::make_unique<CEFJEmergency>();
        function->m_wBindingKind = kind;
        function->m_card = CCardData(1, 1, 3);
        COpfnMacro step;
        // The step is built before the function moves into the key's view. Both then have the same
        // type, binding and card, so only the registration can make them behave differently.
        ASSERT_TRUE(step.BuildHandler(function.get()));
        CRtFunction key(std::make_unique<CTestKeyView>(std::move(function)));
        key.CreateHandler(0);
        // The local pointer is empty after the move, so the function is read back from the key's
        // view.
        const CData& data = *key.GetKeyView()->GetFunctionData();

        // A bound key listens under its circuit address and an unbound one under its function
        // type, so each kind is notified by its own road.
        if (kind == BIND_TRC) {
            NotifyByResource(CardSubAddress(data.m_card, 0), kPlainType, 0, 1, nullptr);
        } else {
            NotifyHandlers(kPlainType, kind, 1, nullptr);
        }
        EXPECT_EQ(key.GetHandler()->GetOnFlag(), 1);
        EXPECT_EQ(GetStepHandler(step)->GetOnFlag(), 0);
    }
}

TEST_F(CRtFunctionTest, RecordsAKeyFromItsView) {
    auto design = std::make_unique<CMacroDesignMode>();
    for (const char* name : {"Select", "Unselect"}) {
        auto step = std::make_unique<COpfnMacro>();
        step->m_strFunctionName = name;
        step->m_pFunction = SelectFunction(BIND_NOT_BOUND);
        design->m_macro.Add(std::move(step));
    }
    // A design key brings a whole macro of its own, here two named steps, instead of a single
    // function.
    auto designView = std::make_unique<CTestKeyView>(std::move(design));
    designView->SetCaption("Fire");
    CRtFunction designKey(std::move(designView));

    auto selectView = std::make_unique<CTestKeyView>(SelectFunction(BIND_NOT_BOUND));
    selectView->SetCaption("North");
    selectView->m_strKeyName = "Key 4";
    selectView->m_strScreenTitle = "Main";
    CRtFunction selectKey(std::move(selectView));

    CRtFunction runKey(std::make_unique<CTestKeyView>(std::make_unique<CMacroRunMode>()));
    CRtFunction emptyKey(std::make_unique<CTestKeyView>());

    COpfnMacroArray macro;
    // The results match the index of the last step in the macro: 1 after the two design steps,
    // still 1 after the run key, which adds none, and 2 after the Select key.
    EXPECT_EQ(AddKeySteps(macro, &designKey), 1);
    EXPECT_EQ(AddKeySteps(macro, &runKey), 1);
    EXPECT_EQ(AddKeySteps(macro, &selectKey), 2);
    // A key without a function, no key at all and a key without a view each give -1 and leave the
    // macro as it is.
    EXPECT_EQ(AddKeySteps(macro, &emptyKey), -1);
    EXPECT_EQ(AddKeySteps(macro, nullptr), -1);
    CRtFunction noView;
    EXPECT_EQ(AddKeySteps(macro, &noView), -1);

    ASSERT_EQ(macro.GetSize(), 3u);
    // Steps taken from a design key are captioned with the key's caption, a hyphen and the step's
    // name; an ordinary key passes on its caption unchanged.
    EXPECT_EQ(macro.GetAt(0)->m_strCaption, "Fire-Select");
    EXPECT_EQ(macro.GetAt(1)->m_strCaption, "Fire-Unselect");
    EXPECT_EQ(macro.GetAt(2)->m_strCaption, "North");
    EXPECT_EQ(macro.GetAt(2)->m_strKeyName, "Key 4");
    EXPECT_EQ(macro.GetAt(2)->m_strScreenText, "Main");
}
