#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>

#include "model/FunctionFactory.h"
#include "model/keys/CKelvoKey.h"
#include "model/screens/CScreenFile.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "runtime/ui/screens/CScreenFrameHost.h"

// A key of a test screen: its function type (0 for none; the function
// object is made for it), rectangle, face colour and caption.
struct KeySpec {
    KeySpec(uint16_t type_, int x_, int y_, int width_, int height_, std::string comment_,
            uint32_t backColour_ = 0x808080, std::string text_ = {})
        : type(type_),
          x(x_),
          y(y_),
          width(width_),
          height(height_),
          comment(std::move(comment_)),
          backColour(backColour_),
          text(std::move(text_)) {}

    uint16_t type;
    int x, y, width, height;
    std::string comment;
    uint32_t backColour;
    std::string text;
};

// A screen file as the editor writes it, with the given keys in file order.
inline void WriteScreen(const std::filesystem::path& path, const std::vector<KeySpec>& keys,
                        bool fullScreen = true, int x = 0, int y = 0, uint32_t background = 0x0080FFFF,
                        const std::string& storedName = "STORED") {
    CScreenFile file;
    file.m_info.m_strName = storedName;
    file.m_info.m_crBackground = background;
    file.m_info.m_nX = x;
    file.m_info.m_nY = y;
    file.m_info.m_bFullScreen = fullScreen ? 1 : 0;
    for (const KeySpec& spec : keys) {
        auto key = std::make_unique<CKelvoKey>();
        key->m_wFunctionTypeId = spec.type;
        if (spec.type != 0) {
            key->SetFunction(CreateFunctionObject(spec.type));
        }
        key->m_strComment = spec.comment;
        key->m_nX = spec.x;
        key->m_nY = spec.y;
        key->m_nWidth = spec.width;
        key->m_nHeight = spec.height;
        key->m_offLook.m_crBackColour = spec.backColour;
        key->m_offLook.m_crBorderColour = spec.backColour;
        key->m_offLook.m_strText = spec.text;
        file.AddKey(std::move(key));
    }
    ASSERT_TRUE(file.SaveFile(path));
}

// A main frame as the screen views see it: counts the screen saver resets
// and keeps the bottom bar's text.
class CFakeScreenHost : public CScreenFrameHost {
public:
    void ResetScreenSaver() override { ++m_resets; }
    void SetMessageText(const std::string& text) override { m_message = text; }
    bool IsDragging() const override { return false; }
    void BeginPopupDrag(QWidget*, QPoint) override {}

    int m_resets = 0;
    std::string m_message;
};

// Whether the view's picture is what drawing it whole gives now, so that
// the drawings of single keys on it left nothing stale. Draws it whole.
inline bool PictureIsWhole(CKelvoNTView& view) {
    const QImage drawn = view.Picture().copy();
    view.Invalidate();
    view.EnsurePicture();
    return !drawn.isNull() && drawn == view.Picture();
}
