/*
 * Builds each refusal message as a plain string, so a caller can pass it on with the control
 * concerned or put it in the warning box through Show.
 */
#include "editor/pages/engine/PageMessages.h"

#include "editor/pages/engine/NumberText.h"
#include "platform/CMessageBox.h"

namespace page_messages {

std::string NotAnInteger() {
    return "Please enter an integer.";
}

std::string NotANumber() {
    return "Please enter a number.";
}

std::string IntegerOutOfRange(int64_t low, int64_t high) {
    return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

// std::to_string would print 3000 as "3000.000000"; the shortest form gives "between 0 and 3000".
std::string NumberOutOfRange(double low, double high) {
    return "Please enter a number between " + FormatShortestDouble(low) + " and " +
           FormatShortestDouble(high) + ".";
}

std::string TextTooLong(int limit) {
    return "Please enter no more than " + std::to_string(limit) + " characters.";
}

void Show(const std::string& message) {
    CMessageBox::Show(message, kCaption, MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace page_messages
