// The GL-call table's other side: SDL2's renderer (its OpenGL back end, with
// batching on) drawing the frames the library's side draws
// (LibraryCalls.cpp) in one 300 x 400 window, three frames each; count.sh
// counts the calls of the second frame the same way for both.
//
//   sdl2_gl_calls sprites|circles|text FONT
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The curve in place() fits this size: x runs from 22 to 262 and y from 12 to 372, so a 16 px
// sprite ends at 278 and 388 at most and is not cut off.
constexpr int viewWidth = 300;
constexpr int viewHeight = 400;

// Where item i of n goes, as in the library's side.
void place(long i, long n, float& x, float& y)
{
    // Spreads the items over one full turn: item n/4 has phase pi/2, which puts it at x = 142 and,
    // with the tripled phase below, y = 12.
    const float phase = static_cast<float>(i) / static_cast<float>(n) * 6.2831853f;
    x = 142 + 120 * std::cos(phase);
    y = 192 + 180 * std::sin(phase * 3);
}

SDL_Texture* pictureTexture(SDL_Renderer* renderer)
{
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
    std::vector<std::uint8_t> rgba(256 * 256 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
    {
        // Red holds the column and green the row, so pixel 300 gets red 44 and green 1. Blue stays
        // at the vector's initial 0.
        rgba[i] = static_cast<std::uint8_t>((i / 4) % 256);
        rgba[i + 1] = static_cast<std::uint8_t>((i / 4) / 256);
        rgba[i + 3] = 255;
    }
    // The last argument is the length of a row in bytes, not in pixels.
    SDL_UpdateTexture(texture, nullptr, rgba.data(), 256 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// A circle of radius 4 with 30 points as SDL_RenderGeometry takes it: the
// centre and the points, with the fan's triangles as indices.
struct Circle
{
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// x and y are the top left corner of the circle's bounding box, hence the + 4 to reach the centre.
Circle circleAt(float x, float y)
{
    Circle circle;
    const SDL_Color colour{200, 120, 40, 255};
    circle.vertices.push_back(SDL_Vertex{{x + 4, y + 4}, colour, {0, 0}});
    for (int i = 0; i < 30; ++i)
    {
        // Steps of 12 degrees, starting at the topmost point because y grows downwards.
        const double angle = i * 2 * 3.14159265358979 / 30 - 3.14159265358979 / 2;
        circle.vertices.push_back(SDL_Vertex{{x + 4 + 4 * static_cast<float>(std::cos(angle)),
                                              y + 4 + 4 * static_cast<float>(std::sin(angle))},
                                             colour,
                                             {0, 0}});
        // Vertex 0 is the centre, so point i is vertex 1 + i. The modulo closes the ring: i = 29
        // gives 0, 30, 1.
        circle.indices.insert(circle.indices.end(), {0, 1 + i, 1 + (i + 1) % 30});
    }
    return circle;
}

// The printable ASCII glyphs of the font at 16 px in one atlas texture, and
// where each one is in it.
struct Atlas
{
    SDL_Texture* texture = nullptr;
    // Indexed by character code. Entries that makeAtlas does not fill stay zero and would give
    // quads without area.
    SDL_Rect places[128] = {};
    int advances[128] = {};
    int width = 0, height = 0;
};

Atlas makeAtlas(SDL_Renderer* renderer, TTF_Font* font)
{
    Atlas atlas;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    int x = 0, y = 0, rowHeight = 0;
    for (Uint16 c = 32; c < 127; ++c)
    {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        // Read before the surface is checked, so a glyph without an image can still move the pen.
        TTF_GlyphMetrics(font, c, &minX, &maxX, &minY, &maxY, &atlas.advances[c]);
        SDL_Surface* glyph = TTF_RenderGlyph_Blended(font, c, SDL_Color{255, 255, 255, 255});
        if (glyph == nullptr)
            continue;
        // Glyphs are packed in rows: at x = 505 a glyph 10 wide would end at 515, so it starts a
        // new row below the tallest glyph of this one.
        if (x + glyph->w > 512)
        {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        SDL_Rect place{x, y, glyph->w, glyph->h};
        // Copies colour and alpha unchanged. Blending onto the transparent sheet would darken the
        // colour of the soft edges, and drawing the text would then apply the alpha a second time.
        SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(glyph, nullptr, sheet, &place);
        // Stored after the blit, which writes the rectangle really covered back into place.
        atlas.places[c] = place;
        x += glyph->w;
        rowHeight = std::max(rowHeight, glyph->h);
        SDL_FreeSurface(glyph);
    }
    atlas.texture = SDL_CreateTextureFromSurface(renderer, sheet);
    atlas.width = sheet->w;
    atlas.height = sheet->h;
    SDL_FreeSurface(sheet);
    return atlas;
}

// The 2000 glyphs (40 lines of 50) as quads of the atlas, in one list.
void textGeometry(const Atlas& atlas, int lineSpacing, std::vector<SDL_Vertex>& vertices,
                  std::vector<int>& indices)
{
    // Clearing keeps the capacity, so later frames refill the same storage.
    vertices.clear();
    indices.clear();
    const SDL_Color white{255, 255, 255, 255};
    for (int line = 0; line < 40; ++line)
    {
        float x = 0;
        const float y = static_cast<float>(line * lineSpacing);
        for (int i = 0; i < 50; ++i)
        {
            const int c = 'a' + i % 26;
            const SDL_Rect& place = atlas.places[c];
            // Texture coordinates are fractions of the sheet: a glyph at x = 64 of 512 has u0 =
            // 0.125.
            const float u0 = static_cast<float>(place.x) / atlas.width;
            const float v0 = static_cast<float>(place.y) / atlas.height;
            const float u1 = static_cast<float>(place.x + place.w) / atlas.width;
            const float v1 = static_cast<float>(place.y + place.h) / atlas.height;
            const int first = static_cast<int>(vertices.size());
            vertices.push_back(SDL_Vertex{{x, y}, white, {u0, v0}});
            vertices.push_back(SDL_Vertex{{x + place.w, y}, white, {u1, v0}});
            vertices.push_back(SDL_Vertex{{x, y + place.h}, white, {u0, v1}});
            vertices.push_back(SDL_Vertex{{x + place.w, y + place.h}, white, {u1, v1}});
            // Two triangles sharing a diagonal, 0 1 2 and 2 1 3 for the first quad. The whole text
            // comes to 8000 vertices and 12000 indices.
            indices.insert(indices.end(),
                           {first, first + 1, first + 2, first + 2, first + 1, first + 3});
            // The pen moves by the advance, not by the quad's width, so neighbouring quads may
            // overlap or leave a gap.
            x += static_cast<float>(atlas.advances[c]);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string work = argc > 1 ? argv[1] : "sprites";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Needed because SDL turns batching off by default when a driver is named. Both hints must be
    // set before the renderer is created.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0)
    {
        std::fprintf(stderr, "sdl2_gl_calls: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("gl calls", 0, 0, viewWidth, viewHeight, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (window == nullptr || renderer == nullptr)
    {
        std::fprintf(stderr, "sdl2_gl_calls: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* picture = pictureTexture(renderer);
    TTF_Font* font = TTF_OpenFont(argc > 2 ? argv[2] : "", 16);
    // Sprites and circles run without a font. Text without one draws nothing, as the frame loop
    // tests font again.
    const Atlas atlas = font ? makeAtlas(renderer, font) : Atlas{};
    std::vector<Circle> circles;
    for (long i = 0; i < 1000; ++i)
    {
        float x = 0, y = 0;
        place(i, 1000, x, y);
        circles.push_back(circleAt(x, y));
    }
    std::vector<SDL_Vertex> glyphVertices;
    std::vector<int> glyphIndices;
    for (int frame = 0; frame < 3; ++frame)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (work == "sprites")
            for (long i = 0; i < 10000; ++i)
            {
                float x = 0, y = 0;
                place(i, 10000, x, y);
                const SDL_Rect part{0, 0, 16, 16};
                const SDL_FRect where{x, y, 16, 16};
                // One call per sprite with the same texture and blend mode, which lets the
                // renderer join them into batches.
                SDL_RenderCopyF(renderer, picture, &part, &where);
            }
        else if (work == "circles")
            for (const Circle& circle : circles)
                SDL_RenderGeometry(renderer, nullptr, circle.vertices.data(),
                                   static_cast<int>(circle.vertices.size()), circle.indices.data(),
                                   static_cast<int>(circle.indices.size()));
        else if (work == "text" && font)
        {
            textGeometry(atlas, TTF_FontLineSkip(font), glyphVertices, glyphIndices);
            SDL_RenderGeometry(renderer, atlas.texture, glyphVertices.data(),
                               static_cast<int>(glyphVertices.size()), glyphIndices.data(),
                               static_cast<int>(glyphIndices.size()));
        }
        // Submits whatever is still queued, so with batching much of a frame's GL work may happen
        // only here.
        SDL_RenderPresent(renderer);
    }
    SDL_Quit();
    return 0;
}
