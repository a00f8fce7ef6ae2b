/*
 * Turns a failed sound card call and its error into the text to show, or null when nothing is to
 * be shown. The public function sorts by call and hands the error to one of four helpers, two for
 * input and two for output. The input helpers have a text for every failure, falling back to an
 * "unknown error" one, while the output helpers return null for errors they don't list. The texts
 * are string literals, so callers may keep the pointers and must not free them.
 */
#include "runtime/core/audio/AudioMessages.h"

namespace {

// Errors without a case of their own, such as syncError, get the unknown text here, whereas
// OutputOpenMessage names syncError.
const char* InputOpenMessage(EAudioError error) {
    switch (error) {
        case EAudioError::badDevice:
            return "Internal Recorder: Bad device ID";
        case EAudioError::allocated:
            return "Internal Recorder: Already allocated";
        case EAudioError::noDriver:
            return "Internal Recorder: No driver";
        case EAudioError::noMemory:
            return "Internal Recorder: No memory";
        case EAudioError::badFormat:
            return "Internal Recorder: Bad format";
        default:
            return "Internal Recorder: Unknown error on waveInOpen";
    }
}

// The input calls after the open: their texts differ only in the call's
// words, and the add call also knows an unprepared buffer.
const char* InputMessage(EAudioCall call, EAudioError error) {
    // One row of texts per call. A null `unprepared` means that the call has no text of its own
    // for that error; the other fields must be set, because they are returned unchecked.
    struct STexts {
        const char* invalidHandle;
        const char* noDriver;
        const char* noMemory;
        const char* unprepared;
        const char* unknown;
    };
    static constexpr STexts kPrepare{"Internal Recorder: On prepare, invalid handle",
                                     "Internal Recorder: On prepare, no driver",
                                     "Internal Recorder: On prepare, no memory", nullptr,
                                     "Internal Recorder: Unknown error in waveInPrepareHeader"};
    static constexpr STexts kAdd{
        "Internal Recorder: On add, invalid handle", "Internal Recorder: On add, no driver",
        "Internal Recorder: On add, no memory", "Internal Recorder: On add, unprepared",
        "Internal Recorder: Unknown error in waveInAddBuffer"};
    static constexpr STexts kStart{
        "Internal Recorder: On start, invalid handle", "Internal Recorder: On start, no driver",
        "Internal Recorder: On start, no memory", nullptr, "Internal Recorder: Unknown error in waveInStart"};
    // Whatever is neither prepare nor add takes the start texts, so a further input call routed
    // here needs its own row and test, or it would be reported as a failed start.
    const STexts& texts = call == EAudioCall::inputPrepare ? kPrepare
                          : call == EAudioCall::inputAdd   ? kAdd
                                                           : kStart;
    switch (error) {
        case EAudioError::invalidHandle:
            return texts.invalidHandle;
        case EAudioError::noDriver:
            return texts.noDriver;
        case EAudioError::noMemory:
            return texts.noMemory;
        case EAudioError::unprepared:
            // Only the add row has this text. For example, inputAdd with unprepared gives "On add,
            // unprepared", while inputStart with the same error gives "Unknown error in
            // waveInStart".
            if (texts.unprepared != nullptr) {
                return texts.unprepared;
            }
            return texts.unknown;
        default:
            return texts.unknown;
    }
}

const char* OutputOpenMessage(EAudioError error) {
    switch (error) {
        case EAudioError::badDevice:
            return "Internal Recorder: On out open, bad device";
        case EAudioError::allocated:
            return "Internal Recorder: On out open, already allocated";
        case EAudioError::noDriver:
            return "Internal Recorder: On out open, no driver";
        case EAudioError::noMemory:
            return "Internal Recorder: On out open, no memory";
        case EAudioError::badFormat:
            return "Internal Recorder: On out open, bad format";
        case EAudioError::syncError:
            return "Internal Recorder: On out open, sync error";
        default:
            // Null keeps an unlisted failure silent, so a caller must test the result before
            // showing it.
            return nullptr;
    }
}

const char* OutputMessage(EAudioCall call, EAudioError error) {
    // Only two calls are routed here, so whatever isn't the prepare call is worded as a write.
    const bool prepare = call == EAudioCall::outputPrepare;
    switch (error) {
        case EAudioError::invalidHandle:
            return prepare ? "Internal Recorder: On out prepare, invalid handle"
                           : "Internal Recorder: On out write, invalid handle";
        case EAudioError::noDriver:
            return prepare ? "Internal Recorder: On out prepare, no driver"
                           : "Internal Recorder: On out write, no driver";
        case EAudioError::noMemory:
            return prepare ? "Internal Recorder: On out prepare, no memory"
                           : "Internal Recorder: On out write, no memory";
        case EAudioError::unprepared:
            // Unprepared is worded for a write only; on a prepare it stays silent like the
            // unlisted errors.
            return prepare ? nullptr : "Internal Recorder: On out write, unprepared";
        default:
            return nullptr;
    }
}

}  // namespace

const char* AudioErrorMessage(EAudioCall call, EAudioError error) {
    // Success has to be caught before the helpers, since the input ones would word it as an
    // unknown error.
    if (error == EAudioError::none) {
        return nullptr;
    }
    // The switch has no default, so a compiler can warn when a new call is added without a case;
    // the return after it covers a value outside the enumeration.
    switch (call) {
        case EAudioCall::inputOpen:
            return InputOpenMessage(error);
        case EAudioCall::inputPrepare:
        case EAudioCall::inputAdd:
        case EAudioCall::inputStart:
            return InputMessage(call, error);
        case EAudioCall::outputOpen:
            return OutputOpenMessage(error);
        case EAudioCall::outputPrepare:
        case EAudioCall::outputWrite:
            return OutputMessage(call, error);
    }
    return nullptr;
}
