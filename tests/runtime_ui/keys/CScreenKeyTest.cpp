/*
 * Checks how a screen key behaves: its answers to pointer events, slider positions, states,
 * attributes, status lines and flashing. OnPointer takes an event and returns a result for the
 * handler, SetState stores a state and may redraw, and the tests follow both through GetState and
 * the recorded drawing. The flashing tests share one list of timers held by the position runtime,
 * so a key has to leave that list when it stops flashing or is destroyed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/CRecordingCanvas.h"
#include "runtime/keys/core/CFlashingKeyList.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "tests/runtime_ui/keys/KeyTestUtil.h"

namespace {

// One event and what it must lead to. The result is what OnPointer returns, where -1 means that
// nothing goes on.
struct PointerStep {
    int event;
    int x;
    int y;
    int result;
    int state;  // GetState after the step
};

// Each kind of key through a sequence of pointer events: what goes on to the
// handler and the state the key shows after each.
TEST(ScreenKeyPointerTest, ButtonKindsFollowTheirTables) {
    using K = CScreenKey;
    // A latching key passes on the press that turns it on and the release that turns it off, and
    // keeps back the release and press between them. A momentary key passes on both, but leaving
    // it counts as the release: x = 80 is already outside, so the later real release gives -1. A
    // key without feedback answers 0 and its state stays -1.
    const struct {
        const char* name;
        int kind;
        std::vector<PointerStep> steps;
    } cases[] = {
        {"latching",
         K::KindLatching,
         {{K::PointerPress, 40, 20, 1, -1},
          {K::PointerRelease, 40, 20, -1, 1},
          {K::PointerPress, 40, 20, -1, 1},
          {K::PointerRelease, 40, 20, 1, 0}}},
        {"latching ignores moves",
         K::KindLatching,
         {{K::PointerPress, 40, 20, 1, -1}, {K::PointerMove, 200, 20, -1, -1}}},
        {"momentary dragged off",
         K::KindMomentary,
         {{K::PointerPress, 40, 20, 1, 1},
          {K::PointerMove, 50, 20, -1, 1},
          {K::PointerMove, 80, 20, 1, 0},
          {K::PointerRelease, 80, 20, -1, 0}}},
        {"momentary",
         K::KindMomentary,
         {{K::PointerPress, 40, 20, 1, 1}, {K::PointerRelease, 40, 20, 1, 0}, {2, 40, 20, -1, 0}}},
        {"no feedback",
         K::KindNoFeedback,
         {{K::PointerPress, 40, 20, 0, -1},
          {K::PointerMove, 40, 20, -1, -1},
          {K::PointerRelease, 40, 20, 0, -1}}},
        {"inert kind", 9, {{K::PointerPress, 40, 20, 1, -1}, {K::PointerRelease, 40, 20, 1, -1}}},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since the rows share the same checks.
        SCOPED_TRACE(c.name);
        auto stored = MakeStoredKey(c.kind);
        CScreenKey key(*stored, nullptr);
        key.Setup(0, nullptr);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const PointerStep& s = c.steps[i];
            // A new canvas for each step, so that drawing left from an earlier step is not
            // counted.
            CRecordingCanvas canvas;
            const QPoint point(s.x, s.y);
            EXPECT_EQ(key.OnPointer(s.event, &canvas, &point), s.result) << "step " << i;
            EXPECT_EQ(key.GetState(), s.state) << "step " << i;
            // A changed look is drawn at once; nothing else is.
            EXPECT_EQ(!canvas.DrawingCalls().empty(), s.result == 1 && c.kind <= 2) << "step " << i;
        }
    }
}

// The key covers x from 10 to 90 and y from 20 to 60, and points on those edges miss. Setup is not
// needed for this test of position.
TEST(ScreenKeyPointerTest, HitTestIsStrictlyInsideAndOnlyWhenShown) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    stored->m_nX = 10;
    stored->m_nY = 20;
    CScreenKey key(*stored, nullptr);
    EXPECT_EQ(key.HitTest(11, 21), 1);
    EXPECT_EQ(key.HitTest(89, 59), 1);
    EXPECT_EQ(key.HitTest(10, 30), 0);
    EXPECT_EQ(key.HitTest(90, 30), 0);
    EXPECT_EQ(key.HitTest(50, 20), 0);
    EXPECT_EQ(key.HitTest(50, 60), 0);
    key.SetShown(0);
    EXPECT_EQ(key.HitTest(50, 40), 0);
}

TEST(ScreenKeyPointerTest, HorizontalSliderMapsPositionsAndClampsToTheTrack) {
    auto stored = MakeStoredKey(CScreenKey::KindSlider, 100, 30);
    stored->m_offLook.m_nBorderWidth = 0;
    CScreenKey slider(*stored, nullptr);
    ASSERT_EQ(slider.Setup(50, nullptr), 1);
    // The track runs from 9 to 91, so 50 percent lies at 9 + 82 / 2 = 50.
    EXPECT_EQ(slider.Track().ThumbCoordinate(), 50);
    EXPECT_EQ(slider.GetState(), 50);
    // Thumb 14 wide, 18 deep, centred across the face: (43, 6, 57, 24) at 50.
    EXPECT_EQ(slider.Track().ThumbRect(), (CRect{43, 6, 57, 24}));

    EXPECT_EQ(slider.Track().PercentToCoord(0), 9);
    EXPECT_EQ(slider.Track().PercentToCoord(100), 91);
    // Values above 100 are held at the end of the track. The conversion also moves the position:
    // Setup left it at 50, and the next check finds 100.
    EXPECT_EQ(slider.Track().PercentToCoord(150), 91);
    EXPECT_EQ(slider.Track().Position(), 100);

    CRecordingCanvas canvas;
    const QPoint left(3, 15);
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerPress, &canvas, &left), 0);
    // The pointer at x = 3 is left of the track, so the thumb stops at the track's start.
    EXPECT_EQ(slider.Track().ThumbCoordinate(), 9);
    EXPECT_FALSE(canvas.CallsNamed("Rectangle").empty());
    const QPoint right(99, 15);
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerMove, &canvas, &right), 100);
    const QPoint outside(120, 15);
    // Outside the key a drag gives no new value, and the position stays where the last move inside
    // put it.
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerMove, &canvas, &outside), -1);
    // The release returns 0, not the position; the 100 reached by dragging is read from GetState
    // below.
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerRelease, &canvas, &right), 0);
    // A move after the release is not a drag.
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerMove, &canvas, &left), -1);
    EXPECT_EQ(slider.GetState(), 100);
}

TEST(ScreenKeyPointerTest, VerticalSliderReadsZeroAtTheBottom) {
    auto stored = MakeStoredKey(CScreenKey::KindSlider, 30, 100);
    stored->m_nStyle = CScreenKey::kVertical;
    stored->m_offLook.m_nBorderWidth = 0;
    CScreenKey slider(*stored, nullptr);
    slider.Setup(0, nullptr);
    // The same track of 9 to 91, but counted upwards: 0 percent is at 91 and 100 percent at 9. The
    // canvas is null in the events below, and the value must still be worked out.
    EXPECT_EQ(slider.Track().ThumbCoordinate(), 91);
    const QPoint top(15, 1);
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerPress, nullptr, &top), 100);
    const QPoint bottom(15, 98);
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerMove, nullptr, &bottom), 0);
    EXPECT_EQ(slider.Track().PercentToCoord(100), 9);
}

TEST(ScreenKeyPointerTest, SliderWithoutATrackStaysAtZero) {
    // The track starts 9 in from either side, so at a width of 18 both ends fall on 9 and its
    // length is zero. Turning a coordinate into a percentage must not divide by that length.
    auto stored = MakeStoredKey(CScreenKey::KindSlider, 18, 30);
    stored->m_offLook.m_nBorderWidth = 0;
    CScreenKey slider(*stored, nullptr);
    slider.Setup(70, nullptr);
    const int thumb = slider.Track().ThumbCoordinate();
    EXPECT_EQ(slider.Track().CoordToPercent(12), 9);
    EXPECT_EQ(slider.Track().Position(), 0);
    // The state is stored although the thumb cannot move. Pointer events are refused with -1 and
    // leave both as they are.
    slider.SetState(30, nullptr, 0);
    const QPoint point(5, 15);
    CRecordingCanvas canvas;
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerPress, &canvas, &point), -1);
    EXPECT_EQ(slider.OnPointer(CScreenKey::PointerMove, &canvas, &point), -1);
    EXPECT_EQ(slider.GetState(), 30);
    EXPECT_EQ(slider.Track().ThumbCoordinate(), thumb);
    EXPECT_TRUE(canvas.DrawingCalls().empty());
}

TEST(ScreenKeyStateTest, SetStateDrawsOnTheViewOrOnlyStores) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    CFakeKeySurface view;
    CScreenKey key(*stored, &view);
    key.Setup(0, nullptr);

    // With the last argument 0 the state is stored and nothing is drawn. With 1 and no canvas the
    // key draws on its view.
    key.SetState(1, nullptr, 0);
    EXPECT_EQ(key.GetState(), 1);
    EXPECT_TRUE(view.shown.empty());

    key.SetState(0, nullptr, 1);
    EXPECT_EQ(key.GetState(), 0);
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0], (CRect{0, 0, 80, 40}));
    EXPECT_FALSE(view.canvas.CallsNamed("Polygon").empty());

    // A view without its picture yet still takes the state.
    view.hasPicture = false;
    key.SetState(1, nullptr, 1);
    EXPECT_EQ(key.GetState(), 1);

    // No document: a redraw request changes nothing at all.
    auto stored2 = MakeStoredKey(CScreenKey::KindLatching);
    CScreenKey orphan(*stored2, nullptr);
    orphan.Setup(0, nullptr);
    // Unlike the view without a picture, a missing view stops the call before the state is stored.
    // With the last argument 0, or with a canvas passed in, a key without a view does take its
    // state.
    orphan.SetState(1, nullptr, 1);
    EXPECT_EQ(orphan.GetState(), 0);
}

TEST(ScreenKeyStateTest, KeyWithoutFunctionIsKindZero) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching, 80, 40, 0);
    CScreenKey key(*stored, nullptr);
    EXPECT_EQ(key.GetFunctionType(), 0);
    // The stored kind is latching, but without a function it does not count.
    EXPECT_EQ(key.GetBehaviourKind(), CScreenKey::KindNoFeedback);
    EXPECT_EQ(key.GetState(), -1);

    auto typed = MakeStoredKey(CScreenKey::KindLatching, 80, 40, 1);
    CScreenKey owner(*typed, nullptr);
    EXPECT_EQ(owner.GetFunctionType(), 1);
    EXPECT_NE(owner.GetFunctionData(), nullptr);
    // The runtime key has taken the function over, so the stored key no longer has one.
    EXPECT_EQ(typed->GetFunction(), nullptr);
}

TEST(ScreenKeyStateTest, BandCountStaysWithinOneToFive) {
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{9, 5}, {0, 1}, {-3, 1}, {4, 4}}) {
        auto key = MakeStoredKey(CScreenKey::KindLatching);
        key->m_nLines = stored;
        CScreenKey view(*key, nullptr);
        EXPECT_EQ(view.BandCount(), expected) << stored;
    }
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    CScreenKey key(*stored, nullptr);
    // Code 2 sets the number of bands and goes through the same limits as the stored number.
    EXPECT_EQ(key.SetAttribute(0, 2, 9), 1);
    EXPECT_EQ(key.BandCount(), 5);
    EXPECT_EQ(key.SetAttribute(0, 2, 0x10002), 1);  // taken as a 16-bit number
    EXPECT_EQ(key.BandCount(), 2);
    // The 16-bit number is signed: -1 stays below the range and gives 1. Read as unsigned it would
    // be 65535 and give 5.
    EXPECT_EQ(key.SetAttribute(0, 2, -1), 1);
    EXPECT_EQ(key.BandCount(), 1);
    // Drawing five bands after the change reads only the five lines.
    key.SetAttribute(0, 2, 5);
    key.Setup(0, nullptr);
    CRecordingCanvas canvas;
    key.Draw(&canvas);
    // Border, face and five bands.
    EXPECT_EQ(canvas.CallsNamed("Rectangle").size(), 7u);
}

// The first argument picks the look, 1 for the down look, and the second says what is set. The
// return value is 1 when something was set and 0 for a code or look that is not accepted, which
// must leave the key unchanged.
TEST(ScreenKeyStateTest, AttributesByLookAndCode) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    CScreenKey key(*stored, nullptr);
    EXPECT_EQ(key.SetAttribute(1, 14, 0x123456), 1);
    EXPECT_EQ(key.DownLook().faceColour, 0x123456u);
    EXPECT_EQ(key.SetAttribute(-1, 13, 0xFF), 1);
    EXPECT_EQ(key.UpLook().textColour, 0xFFu);
    EXPECT_EQ(key.SetAttribute(0, 28, 0xABCDEF), 1);
    EXPECT_EQ(key.StatusLine(4).backColour, 0xABCDEFu);
    // Taken as a 16-bit number like the band count, so 0x10006 gives 6.
    EXPECT_EQ(key.SetAttribute(0, 17, 0x10006), 1);
    EXPECT_EQ(key.UpLook().bevelWidth, 6);
    EXPECT_EQ(key.SetAttribute(0, 0, CScreenKey::KindMomentary), 1);
    EXPECT_EQ(key.GetBehaviourKind(), CScreenKey::KindMomentary);
    EXPECT_EQ(key.SetAttribute(0, 3, 5), 0);
    EXPECT_EQ(key.SetAttribute(2, 14, 0), 0);
    EXPECT_EQ(key.DownLook().faceColour, 0x123456u);

    EXPECT_EQ(key.SetAttributeText(0, 26, "A status text that is long"), 1);
    // Status texts are cut to 15 characters.
    EXPECT_EQ(key.StatusLine(4).text, "A status text t");
    EXPECT_EQ(key.SetAttributeText(1, 12, "Down"), 1);
    EXPECT_EQ(key.DownLook().caption, "Down");
    // Code 13 was accepted as a colour above, but it is not a text.
    EXPECT_EQ(key.SetAttributeText(0, 13, "x"), 0);
    EXPECT_EQ(key.SetAttributeText(3, 12, "x"), 0);
}

TEST(ScreenKeyStateTest, StatusLinesOutsideTheBandsChangeNothing) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    stored->m_nLines = 2;
    CFakeKeySurface view;
    CScreenKey key(*stored, &view);
    key.Setup(0, nullptr);
    // With two bands the one usable status line is 1. A refused index is returned as it came,
    // while success gives 0.
    EXPECT_EQ(key.SetStatusLine(2, "x", 1, 2), 2);
    EXPECT_EQ(key.SetStatusLine(-1, "x", 1, 2), -1);
    key.ClearStatusLine(-1);
    key.ClearStatusLine(2);
    EXPECT_TRUE(view.shown.empty());
    EXPECT_EQ(key.StatusLine(2).text, "");

    EXPECT_EQ(key.SetStatusLine(1, "twenty characters!!!", 0x0000FF, 0x00FF00), 0);
    EXPECT_EQ(key.StatusLine(1).text, "twenty characte");
    key.ClearStatusLine(1);
    EXPECT_EQ(key.StatusLine(1).text, "");
    // Redrawn empty, the line takes the look's colours.
    EXPECT_EQ(key.StatusLine(1).backColour, key.UpLook().faceColour);

    key.SetCaption("A caption longer than thirty-one characters");
    // The caption is cut to 31 characters and set in both looks.
    EXPECT_EQ(std::string(key.GetCaption()), "A caption longer than thirty-on");
    EXPECT_EQ(key.DownLook().caption, key.UpLook().caption);
    // One redraw each for setting the line, clearing it and setting the caption. The refused calls
    // before them added none.
    EXPECT_EQ(view.shown.size(), 3u);
}

// Ticks of the main timer on the flashing-key list.
void Tick(int times) {
    // TickAll reaches whatever is in the shared list, not just the key under test.
    for (int i = 0; i < times; ++i) {
        ThePositionRuntime().Part<CFlashingKeyList>().TickAll();
    }
}

// Reduces the drawn frames to their colours in order. A brush other than stock white is reported
// as black.
std::vector<std::string> FrameBrushes(const CRecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const auto& call : canvas.CallsNamed("FrameRect")) {
        out.push_back(call.brush.stock == StockBrush::White ? "white" : "black");
    }
    return out;
}

TEST(ScreenKeyFlashTest, ForcedFlashFramesTheKeyEveryFourTicks) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    CFakeKeySurface view;
    CScreenKey key(*stored, &view);
    key.Setup(0, nullptr);
    key.SetFlashing(1);
    EXPECT_TRUE(key.IsFlashing());

    // Three ticks must show nothing; the fourth draws the first frame pair.
    Tick(3);
    EXPECT_TRUE(FrameBrushes(view.canvas).empty());
    Tick(1);
    EXPECT_EQ(FrameBrushes(view.canvas), (std::vector<std::string>{"white", "white"}));
    const auto frames = view.canvas.CallsNamed("FrameRect");
    EXPECT_EQ(frames[0].ToString(), "FrameRect(0,0,80,40)");
    // The second frame lies 2 inside the first. Both are drawn without the palette, unlike a
    // status line's redraw.
    EXPECT_EQ(frames[1].ToString(), "FrameRect(2,2,78,38)");
    EXPECT_FALSE(view.palettes.back());
    Tick(4);
    // The canvas still holds the white pair, so the eighth tick brings the list to four.
    EXPECT_EQ(FrameBrushes(view.canvas), (std::vector<std::string>{"white", "white", "black", "black"}));

    // A redraw restarts the cycle: white again four ticks later.
    view.canvas.Clear();
    key.SetState(0, nullptr, 1);
    view.canvas.Clear();
    Tick(3);
    EXPECT_TRUE(FrameBrushes(view.canvas).empty());
    Tick(1);
    EXPECT_EQ(FrameBrushes(view.canvas), (std::vector<std::string>{"white", "white"}));

    key.SetFlashing(0);
    EXPECT_FALSE(key.IsFlashing());
    // Switching off must also take the timer out of the shared list, or later ticks would still
    // reach it.
    EXPECT_FALSE(ThePositionRuntime().Part<CFlashingKeyList>().Contains(&key.Flash().Timer()));
}

TEST(ScreenKeyFlashTest, TheShownLookDecidesWhetherFlashingStops) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    stored->m_offLook.m_nFlashMode = 1;
    CFakeKeySurface view;
    CScreenKey key(*stored, &view);
    key.Setup(0, nullptr);
    CRecordingCanvas canvas;
    key.Draw(&canvas);
    EXPECT_TRUE(key.IsFlashing());  // the up look flashes by itself
    // This withdraws the forced flashing, but the up look asks for flashing on its own and is
    // still the one shown.
    key.SetFlashing(0);
    EXPECT_TRUE(key.IsFlashing());
    // Down: the down look does not flash.
    key.SetState(1, nullptr, 1);
    EXPECT_FALSE(key.IsFlashing());

    // Kind 0 consults the down look (its state is -1).
    auto plain = MakeStoredKey(CScreenKey::KindNoFeedback);
    plain->m_onLook.m_nFlashMode = 1;
    CScreenKey noFeedback(*plain, &view);
    noFeedback.Setup(0, nullptr);
    noFeedback.Draw(&canvas);
    EXPECT_TRUE(noFeedback.IsFlashing());
}

TEST(ScreenKeyFlashTest, FlashOffBetweenPressAndReleaseKeepsTheKeyWorking) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    CFakeKeySurface view;
    CScreenKey key(*stored, &view);
    key.Setup(0, nullptr);
    const QPoint point(40, 20);
    key.SetFlashing(1);
    ASSERT_EQ(key.OnPointer(CScreenKey::PointerPress, nullptr, &point), 1);
    // Stopping the flashing while the key is held must not disturb the press. The release is then
    // answered as for a latching key just turned on: -1, with the state at 1.
    key.SetFlashing(0);
    EXPECT_FALSE(key.IsFlashing());
    EXPECT_EQ(key.OnPointer(CScreenKey::PointerRelease, nullptr, &point), -1);
    EXPECT_EQ(key.GetState(), 1);
}

TEST(ScreenKeyFlashTest, DestroyedKeyLeavesTheList) {
    // Counted first, so the test does not depend on the list being empty.
    const size_t before = ThePositionRuntime().Part<CFlashingKeyList>().GetCount();
    {
        auto stored = MakeStoredKey(CScreenKey::KindLatching);
        CScreenKey key(*stored, nullptr);
        key.SetFlashing(1);
        EXPECT_EQ(ThePositionRuntime().Part<CFlashingKeyList>().GetCount(), before + 1);
        // Eight ticks are two changes of the frame, so the drawing path is really taken.
        Tick(8);  // no view: nothing is drawn, nothing breaks
    }
    // The key went out of scope while still flashing. Had its timer stayed in the list, the next
    // tick would use a destroyed object.
    EXPECT_EQ(ThePositionRuntime().Part<CFlashingKeyList>().GetCount(), before);
}

}  // namespace
