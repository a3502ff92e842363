#pragma once
// A view renderer for tests: it draws nothing and logs every call with its
// arguments, so drawing code can be checked call by call.
//
// Each call becomes a RendererCall: the operation's name, its arguments as
// text in order (Text() gives "DrawEdges(8, 24, vertices[8], indices[24])"),
// and copies of the data behind its pointers (callers may reuse buffers).
// To cover a new renderer operation: override it, start the record with
// Record(name) followed by Arg(...) for each argument, copy any pointed-to
// data into the record's fields, and return the matching answer field.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "level/objects/view_renderer.h"

struct RendererCall {
    std::string name;
    std::vector<std::string> args;  // every argument, formatted, in order
    std::vector<RenderVertex> vertices;
    std::vector<int32_t> indices;  // 16-bit index lists widened, or the polygon list
    std::vector<CPlane> planes;
    std::vector<CVec3> points;  // box corners, points and line ends, in argument order
    std::optional<CMat4> matrix;
    std::vector<uint8_t> bytes;  // shades, or the raw texture records

    std::string Text() const {
        std::string s = name + "(";
        for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
        return s + ")";
    }
};

inline std::string FormatRendererNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

inline std::string FormatRendererPoint(const CVec3& p) {
    return "(" + FormatRendererNumber(p.x) + " " + FormatRendererNumber(p.y) + " " +
           FormatRendererNumber(p.z) + ")";
}

class RecordingRenderer : public IViewRenderer {
public:
    std::vector<RendererCall> calls;

    // Answers. Setters return the value they replace and store the new one.
    uint32_t renderMode = kRenderWireframe;
    uint32_t color = 0;
    uint32_t fillResult = 0;  // what SetFill returns
    int boxVisible = 1;       // what IsBoxVisible returns
    float viewDepth = 0.0f;   // ChangeViewDepth adds to it and returns it

    void Clear() { calls.clear(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const RendererCall& c : calls) out.push_back(c.name);
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const RendererCall& c : calls) out.push_back(c.Text());
        return out;
    }

    uint32_t SetRenderMode(uint32_t mode) override {
        Record("SetRenderMode").args.push_back(FormatRendererNumber(mode));
        const uint32_t old = renderMode;
        renderMode = mode;
        return old;
    }

    void DrawTriangles(int vertexCount, int indexCount, const RenderVertex* vertices,
                       const uint16_t* indices) override {
        RecordIndexed("DrawTriangles", vertexCount, indexCount, vertices, indices);
    }

    void DrawEdges(int vertexCount, int indexCount, const RenderVertex* vertices,
                   const uint16_t* indices) override {
        RecordIndexed("DrawEdges", vertexCount, indexCount, vertices, indices);
    }

    void DrawTexturedPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                              const int32_t* polygons, const CPlane* planes,
                              const void* textureRecords) override {
        RendererCall& c =
            RecordPolygons("DrawTexturedPolygons", vertexCount, polygonCount, vertices, polygons, planes);
        // Each record: seven 32-bit words (the seventh the vertex count), then a u, v pair per vertex.
        const auto* words = static_cast<const uint8_t*>(textureRecords);
        size_t size = 0;
        for (int i = 0; words && i < polygonCount; ++i) {
            int32_t n = 0;
            std::memcpy(&n, words + size + 6 * 4, 4);
            size += 4 * (7 + 2 * size_t(n > 0 ? n : 0));
        }
        if (words) c.bytes.assign(words, words + size);
        c.args.push_back(words ? "records[" + std::to_string(polygonCount) + "]" : "null");
    }

    void DrawPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                      const int32_t* polygons, const CPlane* planes) override {
        RecordPolygons("DrawPolygons", vertexCount, polygonCount, vertices, polygons, planes);
    }

    int IsBoxVisible(const CVec3& boxMin, const CVec3& boxMax) override {
        RendererCall& c = Record("IsBoxVisible");
        c.points = {boxMin, boxMax};
        c.args = {FormatRendererPoint(boxMin), FormatRendererPoint(boxMax)};
        return boxVisible;
    }

    void SetWorldMatrix(const CMat4& matrix) override {
        RendererCall& c = Record("SetWorldMatrix");
        c.matrix = matrix;
        c.args.push_back("matrix");
    }

    uint32_t SetColor(uint32_t value) override {
        Record("SetColor").args.push_back(FormatRendererNumber(value));
        const uint32_t old = color;
        color = value;
        return old;
    }

    uint32_t SetFill(const uint8_t* shades) override {
        RendererCall& c = Record("SetFill");
        if (shades) {
            c.bytes.assign(shades, shades + 8);
            std::string text = "shades[";
            for (int i = 0; i < 8; ++i) text += (i ? " " : "") + std::to_string(shades[i]);
            c.args.push_back(text + "]");
        } else {
            c.args.push_back("null");
        }
        return fillResult;
    }

    void DrawPoint(const CVec3& point, int size) override {
        RendererCall& c = Record("DrawPoint");
        c.points = {point};
        c.args = {FormatRendererPoint(point), std::to_string(size)};
    }

    void DrawLine(const CVec3& a, const CVec3& b) override {
        RendererCall& c = Record("DrawLine");
        c.points = {a, b};
        c.args = {FormatRendererPoint(a), FormatRendererPoint(b)};
    }

    float ChangeViewDepth(float change) override {
        Record("ChangeViewDepth").args.push_back(FormatRendererNumber(change));
        viewDepth += change;
        return viewDepth;
    }

protected:
    RendererCall& Record(const std::string& name) {
        calls.push_back(RendererCall{});
        calls.back().name = name;
        return calls.back();
    }

    static void CopyVertices(RendererCall& c, int vertexCount, const RenderVertex* vertices) {
        if (vertices && vertexCount > 0) c.vertices.assign(vertices, vertices + vertexCount);
        c.args.push_back(vertices ? "vertices[" + std::to_string(vertexCount) + "]" : "null");
    }

    RendererCall& RecordIndexed(const std::string& name, int vertexCount, int indexCount,
                                const RenderVertex* vertices, const uint16_t* indices) {
        RendererCall& c = Record(name);
        c.args = {std::to_string(vertexCount), std::to_string(indexCount)};
        CopyVertices(c, vertexCount, vertices);
        if (indices && indexCount > 0) c.indices.assign(indices, indices + indexCount);
        c.args.push_back(indices ? "indices[" + std::to_string(indexCount) + "]" : "null");
        return c;
    }

    RendererCall& RecordPolygons(const std::string& name, int vertexCount, int polygonCount,
                                 const RenderVertex* vertices, const int32_t* polygons,
                                 const CPlane* planes) {
        RendererCall& c = Record(name);
        c.args = {std::to_string(vertexCount), std::to_string(polygonCount)};
        CopyVertices(c, vertexCount, vertices);
        // The polygon list: per polygon its vertex count, then its indices.
        size_t size = 0;
        for (int i = 0; polygons && i < polygonCount; ++i) {
            const int32_t n = polygons[size];
            size += 1 + size_t(n > 0 ? n : 0);
        }
        if (polygons) c.indices.assign(polygons, polygons + size);
        c.args.push_back(polygons ? "polygons[" + std::to_string(polygonCount) + "]" : "null");
        if (planes && polygonCount > 0) c.planes.assign(planes, planes + polygonCount);
        c.args.push_back(planes ? "planes[" + std::to_string(polygonCount) + "]" : "null");
        return c;
    }
};
