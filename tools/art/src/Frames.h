// The list of every picture the tool makes: sprite frames (each in one sheet) and plain pictures.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

// Paints into a fresh transparent surface of exactly width x height pixels (content scale 2).
using Painter = std::function<void(cairo_t*, int width, int height)>;

struct FrameRecipe {
    std::string name;   // the frame key, ".png" included
    std::string sheet;  // "main_game", "main_game1" or "main_game2"
    int width = 0;
    int height = 0;
    Painter paint;
};

struct PictureRecipe {
    std::string path;  // relative to the asset root
    int width = 0;
    int height = 0;
    Painter paint;
};

using FrameList = std::vector<FrameRecipe>;

// Each painter module appends its frames.
void addEggFrames(FrameList& out);
void addEffectFrames(FrameList& out);
void addCharacterFrames(FrameList& out);
void addBoardFrames(FrameList& out);
void addMenuFrames(FrameList& out);
void addFossilFrames(FrameList& out);

std::vector<PictureRecipe> plainPictures();

// Shared painters other modules reuse.
void paintEgg(cairo_t* cr, const std::string& ballName, double cx, double cy, double w, double h);
const std::vector<std::string>& ballNamesInKindOrder();
void paintGameOverWord(cairo_t* cr, int w, int h);
void paintPlayBackground(cairo_t* cr, int w, int h);
void cloud(cairo_t* cr, double x, double y, double size, double alpha);
void paintMascot(cairo_t* cr, int w, int h, bool cheering);
void paintFossilWhole(cairo_t* cr, int fossil, double x, double y, double w, double h);

}  // namespace art
