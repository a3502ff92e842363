/*
 * Checks RecordingRenderer through the IViewRenderer interface in two ways: the text line it logs
 * per call, and the answer fields that its setters return and replace. The first test drives the
 * scalar calls, compares Texts() with the expected lines, and then inspects the copied matrix,
 * points and bytes. The second passes a polygon list and texture records whose lengths the
 * recorder must work out from counts embedded in them, then checks what was copied and that Clear
 * empties the log.
 */
#include "tests/level/recording_renderer.h"

#include <gtest/gtest.h>

#include <cstring>

// The recorder is what the drawing tests of every level object rely on, so
// its log and its answers are checked here once.
TEST(RecordingRenderer, LogsEveryCallWithItsArguments) {
    RecordingRenderer r;
    // Calling through the interface reference exercises the overrides as drawing code would reach
    // them.
    IViewRenderer& view = r;
    r.renderMode = 3;
    r.fillResult = 0x1200;
    r.boxVisible = 0;
    r.viewDepth = 100;

    // The old mode 3 comes back and 4 is stored.
    EXPECT_EQ(view.SetRenderMode(4), 3u);
    EXPECT_EQ(r.renderMode, 4u);
    EXPECT_EQ(view.IsBoxVisible(CVec3(-1, -2, -3), CVec3(1, 2, 3)), 0);
    CMat4 m;
    m.Translation(1, 2, 3);
    view.SetWorldMatrix(m);
    // color starts at 0, so the first call returns 0 and the second returns 0x1234. The log prints
    // it as 4660 because numbers go through %g.
    EXPECT_EQ(view.SetColor(0x1234), 0u);
    EXPECT_EQ(view.SetColor(7), 0x1234u);
    const uint8_t shades[8] = {100, 101, 102, 103, 104, 105, 106, 107};
    EXPECT_EQ(view.SetFill(shades), 0x1200u);
    // SetFill returns fillResult whatever it is given, and a null pointer is logged as "null".
    EXPECT_EQ(view.SetFill(nullptr), 0x1200u);
    view.DrawPoint(CVec3(1, 2, 3), 3);
    view.DrawLine(CVec3(0, 0, 0), CVec3(0.5f, -1, 64));
    // viewDepth accumulates: 100 + 0 = 100, then 100 + (-5) = 95.
    EXPECT_EQ(view.ChangeViewDepth(0), 100.0f);
    EXPECT_EQ(view.ChangeViewDepth(-5), 95.0f);

    EXPECT_EQ(r.Texts(), (std::vector<std::string>{
                             "SetRenderMode(4)",
                             "IsBoxVisible((-1 -2 -3), (1 2 3))",
                             "SetWorldMatrix(matrix)",
                             "SetColor(4660)",
                             "SetColor(7)",
                             "SetFill(shades[100 101 102 103 104 105 106 107])",
                             "SetFill(null)",
                             "DrawPoint((1 2 3), 3)",
                             "DrawLine((0 0 0), (0.5 -1 64))",
                             "ChangeViewDepth(0)",
                             "ChangeViewDepth(-5)",
                         }));
    // calls[2] is the third call, SetWorldMatrix. calls[1] holds the box corners min then max, and
    // calls[5] is the first SetFill with its eight shades.
    ASSERT_TRUE(r.calls[2].matrix.has_value());
    EXPECT_EQ(*r.calls[2].matrix, m);
    EXPECT_EQ(r.calls[1].points[1], CVec3(1, 2, 3));
    EXPECT_EQ(r.calls[5].bytes.size(), 8u);
}

TEST(RecordingRenderer, CopiesPolygonListsAndTextureRecords) {
    RenderVertex v[4];
    // Each polygon is its vertex count and then its indices: 3,0,1,2 and 3,0,2,3, eight ints for
    // two polygons.
    const int32_t polygons[] = {3, 0, 1, 2, 3, 0, 2, 3};
    CPlane planes[2];
    planes[1].d = 5;
    // Two records of seven words and a (u, v) pair per vertex.
    uint8_t records[2 * (7 + 6) * 4] = {};
    // The seventh word, 3, is the vertex count. Each record is therefore 7 + 2*3 = 13 words, or 52
    // bytes, and both records make 104 bytes, which is sizeof records.
    int32_t words[7] = {9, 0, 0, 0, 0, 0, 3};
    std::memcpy(records, words, sizeof words);
    std::memcpy(records + (7 + 6) * 4, words, sizeof words);
    const float u = 0.25f;
    // u is placed right after the first record's seven words. The recorder only copies bytes and
    // never reads it.
    std::memcpy(records + 7 * 4, &u, 4);

    RecordingRenderer r;
    r.DrawTexturedPolygons(4, 2, v, polygons, planes, records);
    r.DrawPolygons(4, 2, v, polygons, planes);
    ASSERT_EQ(r.Texts(), (std::vector<std::string>{
                             "DrawTexturedPolygons(4, 2, vertices[4], polygons[2], planes[2], records[2])",
                             "DrawPolygons(4, 2, vertices[4], polygons[2], planes[2])",
                         }));
    // Walking the embedded counts lets the recorder copy exactly eight ints, no more.
    EXPECT_EQ(r.calls[0].indices, (std::vector<int32_t>(polygons, polygons + 8)));
    EXPECT_EQ(r.calls[0].bytes.size(), sizeof records);
    EXPECT_EQ(r.calls[1].planes[1].d, 5.0f);
    r.Clear();
    EXPECT_TRUE(r.calls.empty());
}
