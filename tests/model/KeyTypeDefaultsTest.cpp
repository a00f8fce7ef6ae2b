#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/FunctionFactory.h"
#include "model/FunctionTypes.h"
#include "model/functions/CAlert.h"
#include "model/functions/CAlertMic.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CMessageBoxSend.h"
#include "model/keys/CKelvoKey.h"
#include "model/keys/KeyTypeTable.h"

namespace {

// What a key holds before the type defaults are applied: values that no row
// of the table gives, so every forced value shows.
constexpr int32_t kStoredAction = 3;
constexpr int32_t kStoredStyle = 1;
constexpr int32_t kStoredLines = 4;
const std::string kOffText = "  Page  Fire 1 and the rest of a long text  ";
const std::string kOnText = "Units to the station";

// A key of a type with a function object of the type's own class.
std::unique_ptr<CKelvoKey> MakeKey(uint16_t typeId, std::unique_ptr<CData> function) {
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = typeId;
    key->m_nAction = kStoredAction;
    key->m_nStyle = kStoredStyle;
    key->m_nLines = kStoredLines;
    key->m_offLook.m_strText = kOffText;
    key->m_onLook.m_strText = kOnText;
    key->SetFunction(std::move(function));
    return key;
}

// The rule of one function type with a default-constructed function object:
// the action it ends with (none: the row's) and whether the stored line
// count stays.
struct TypeRule {
    std::optional<int32_t> action;
    bool keepsLines;
};

const std::map<int32_t, TypeRule>& TypeRules() {
    static const std::map<int32_t, TypeRule> rules = {
        {0, {0, false}},
        {31, {0, false}},
        {70, {0, false}},
        {71, {0, false}},
        {14, {{}, true}},
        {8, {2, true}},
        {25, {{}, true}},
        {28, {{}, true}},
        {29, {{}, true}},
        {30, {{}, true}},
        {72, {{}, true}},
        // Alert and Alert Tone Live with button operation 0, Auxiliary Output
        // with output type 0: latching.
        {1, {1, true}},
        {120, {1, true}},
        {9, {1, true}},
        // Bound to no channel cell control: momentary.
        {10, {2, true}},
        {16, {2, true}},
        {37, {2, true}},
        {46, {1, true}},
        {50, {1, true}},
        {54, {1, true}},
        {58, {1, true}},
        {68, {1, true}},
        {81, {1, true}},
        // Not bound to the selected channel: the row's action.
        {69, {{}, true}},
    };
    return rules;
}

}  // namespace

// Every row of the key-type table, with a function object of the type's own
// class: the action, style and lines a loaded key ends with, and the
// function fields some types take from the key's texts.
TEST(KeyTypeDefaultsTest, EveryRow) {
    for (const KeyTypeRow& row : KeyTypeTable().first(KeyTypeTable().size() - 1)) {
        SCOPED_TRACE("type " + std::to_string(row.id));
        const uint16_t id = static_cast<uint16_t>(row.id);
        auto function = CreateFunctionObject(id);
        if (const FunctionTypeInfo* type = FindFunctionType(id)) {
            EXPECT_STREQ(function->GetRuntimeClass()->m_lpszClassName, type->className);
        }
        const uint16_t constructedKind = function->m_wBindingKind;
        auto key = MakeKey(id, std::move(function));
        key->ApplyTypeDefaults();

        const auto rule = TypeRules().find(row.id);
        const TypeRule r = rule != TypeRules().end() ? rule->second : TypeRule{{}, false};
        EXPECT_EQ(key->m_nAction, r.action.value_or(row.action));
        EXPECT_EQ(key->m_nStyle, (row.id == 21 || row.id == 55) ? kStoredStyle : row.style);
        EXPECT_EQ(key->m_nLines, r.keepsLines ? kStoredLines : row.lines);

        const CData* f = key->GetFunction();
        EXPECT_EQ(f->m_wBindingKind, row.id == 28 ? uint16_t{BIND_CHANNEL_CELL_CONTROL} : constructedKind);
        EXPECT_EQ(key->m_offLook.m_strText, row.id == 29 ? "SEND" : kOffText);
        EXPECT_EQ(key->m_onLook.m_strText, row.id == 29 ? "ABORT" : kOnText);
        // The off text cut to 31 characters, then trimmed.
        const std::string trimmedOff = "Page  Fire 1 and the rest of";
        if (const auto* format = DynamicDowncast<CEncoderFormat>(f)) {
            EXPECT_EQ(format->m_strFormatName, trimmedOff);
        }
        if (const auto* page = DynamicDowncast<CEncoderSingleButton>(f)) {
            EXPECT_EQ(page->m_strVersion3Text, trimmedOff);
        }
        if (const auto* send = DynamicDowncast<CMessageBoxSend>(f)) {
            EXPECT_EQ(send->m_strMessageText, kOnText);
        }
    }
}

// The types whose action follows the function object's settings.
TEST(KeyTypeDefaultsTest, ActionFollowsFunction) {
    struct Case {
        const char* name;
        uint16_t typeId;
        std::function<void(CData&)> configure;
        int32_t action;
    };
    const auto kind = [](uint16_t k) { return [k](CData& f) { f.m_wBindingKind = k; }; };
    const auto alert = [](uint16_t operation, uint16_t k) {
        return [operation, k](CData& f) {
            static_cast<CAlert&>(f).m_wButtonOperation = operation;
            f.m_wBindingKind = k;
        };
    };
    const auto alertMic = [](int32_t operation) {
        return [operation](CData& f) { static_cast<CAlertMic&>(f).m_nButtonOperation = operation; };
    };
    const auto output = [](uint16_t type) {
        return [type](CData& f) { static_cast<CAuxiliaryOutput&>(f).m_wOutputType = type; };
    };
    const std::vector<Case> cases = {
        {"alert momentary", 1, alert(1, BIND_TRC), 2},
        {"alert momentary on channel cell control", 1, alert(1, BIND_CHANNEL_CELL_CONTROL), 1},
        {"alert timed-toggle", 1, alert(0, BIND_TRC), 1},
        {"alert tone live momentary", 120, alertMic(1), 2},
        {"alert tone live timed-toggle", 120, alertMic(0), 1},
        {"alert tone live other value", 120, alertMic(7), 1},
        {"aux output alternate action", 9, output(0), 1},
        {"aux output momentary", 9, output(1), 2},
        {"aux output off", 9, output(3), 1},
        {"aux output alternate with headset", 9, output(4), 1},
        {"aux output out of range keeps the row's action", 9, output(5), 2},
        {"base intercom on channel cell control", 10, kind(BIND_CHANNEL_CELL_CONTROL), 1},
        {"channel frequency on channel cell control", 16, kind(BIND_CHANNEL_CELL_CONTROL), 1},
        {"monitor on channel cell control", 37, kind(BIND_CHANNEL_CELL_CONTROL), 1},
        {"monitor on a card", 37, kind(BIND_TRC), 2},
        {"eip alert on the selected channel", 69, kind(BIND_SELECTED_CHANNEL), 2},
        {"eip alert on a card", 69, kind(BIND_TRC), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto function = CreateFunctionObject(c.typeId);
        ASSERT_TRUE(IsFunctionOfType(function.get(), c.typeId));
        c.configure(*function);
        auto key = MakeKey(c.typeId, std::move(function));
        key->ApplyTypeDefaults();
        EXPECT_EQ(key->m_nAction, c.action);
        EXPECT_EQ(key->m_nLines, kStoredLines);
    }
}

// A key whose stored type disagrees with its function object's class is
// treated as a key without a function: the object is neither read nor
// written as the class of the key's type.
TEST(KeyTypeDefaultsTest, FunctionOfAnotherClassIsNotTouched) {
    struct Case {
        const char* name;
        uint16_t keyType;
        uint16_t functionType;
        uint16_t bindingKind;
        int32_t action;
    };
    const std::vector<Case> cases = {
        {"encoder format key holding a single button page", 25, 30, BIND_TRC, 2},
        {"single button key holding an encoder format", 30, 25, BIND_NOT_BOUND, 2},
        {"message send key holding an encoder format", 72, 25, BIND_NOT_BOUND, 2},
        {"encoder program key holding a message send", 28, 72, BIND_NOT_BOUND, 1},
        {"monitor key holding a message send on channel cell control", 37, 72, BIND_CHANNEL_CELL_CONTROL, 2},
        {"eip alert key holding a message send on the selected channel", 69, 72, BIND_SELECTED_CHANNEL, 1},
        {"speaker override key holding a message send", 54, 72, BIND_NOT_BOUND, 2},
        {"plain CData under a message send key", 72, 0, BIND_NOT_BOUND, 2},
        {"alert key holding an alert tone live", 1, 120, BIND_NOT_BOUND, 1},
        {"alert tone live key holding an alert", 120, 1, BIND_NOT_BOUND, 1},
        {"aux output key holding an aux input", 9, 8, BIND_NOT_BOUND, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto function = CreateFunctionObject(c.functionType);
        function->m_wBindingKind = c.bindingKind;
        // Settings that would make the key momentary if the object were
        // taken for an alert or an auxiliary output.
        if (auto* a = DynamicDowncast<CAlert>(function.get())) {
            a->m_wButtonOperation = 1;
        }
        if (auto* a = DynamicDowncast<CAlertMic>(function.get())) {
            a->m_nButtonOperation = 1;
        }
        auto key = MakeKey(c.keyType, std::move(function));
        key->ApplyTypeDefaults();
        EXPECT_EQ(key->m_nAction, c.action);
        EXPECT_EQ(key->m_nLines, kStoredLines);
        const CData* f = key->GetFunction();
        EXPECT_EQ(f->m_wBindingKind, c.bindingKind);
        if (const auto* format = DynamicDowncast<CEncoderFormat>(f)) {
            EXPECT_EQ(format->m_strFormatName, "");
        }
        if (const auto* page = DynamicDowncast<CEncoderSingleButton>(f)) {
            EXPECT_EQ(page->m_strVersion3Text, "");
        }
        if (const auto* send = DynamicDowncast<CMessageBoxSend>(f)) {
            EXPECT_EQ(send->m_strMessageText, "");
        }
    }
}
