// ImagePainterRecorder.h (header only: only the editor's test programs include it): a painter
// for the image editor's tests that draws nothing and records every line, shape and text;
// texts measure 6 pixels a character and 11 a line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Forms/Image/Image_EditForm.h"

namespace testing_support {

struct RPainted {
    enum class TWhat { Line, Shape, Text } what;
    std::int32_t kind = 0;  // of a shape
    vorge::RImageRect place;  // a line's two points, a shape's box, a text's top-left
    vorge::TGraphicsColor col = 0;
    int width = 0;  // of the pen
    std::optional<vorge::TGraphicsColor> fill;
    std::string text;
};

class CPainterRecorder final : public vorge::IImagePainter {
public:
    void line(vorge::CBitmap&, int x1, int y1, int x2, int y2, vorge::TGraphicsColor col, int width) override
    {
        calls.push_back({RPainted::TWhat::Line, 0, {x1, y1, x2, y2}, col, width, {}, {}});
    }
    void shape(vorge::CBitmap&, std::int32_t kind, const vorge::RImageRect& box, int pen,
               vorge::TGraphicsColor penColor, std::optional<vorge::TGraphicsColor> fill) override
    {
        calls.push_back({RPainted::TWhat::Shape, kind, box, penColor, pen, fill, {}});
    }
    vorge::RTextExtent textExtent(std::string_view, std::string_view text) override
    {
        return {int(text.size()) * 6, 11};
    }
    void text(vorge::CBitmap&, std::string_view, int x, int y, std::string_view text,
              vorge::TGraphicsColor col) override
    {
        calls.push_back({RPainted::TWhat::Text, 0, {x, y, x, y}, col, 0, {}, std::string(text)});
    }

    std::vector<RPainted> of(RPainted::TWhat what) const
    {
        std::vector<RPainted> out;
        for (const RPainted& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

    std::vector<RPainted> calls;
};

}  // namespace testing_support
