// The 24 patches of the classic colour-checker chart, as 8-bit sRGB, laid
// out as the chart is (4 rows of 6) in one 4 x 6 x 3 image: through Vorlisk
// to L*a*b*, and back through Tamberin, in the stand-in host.
//
// Usage: colorchecker [deliverable-folder]
// The folder holds Vorlisk and Tamberin with this platform's extension; by
// default the build's own deliverables folder.
#include <math.h>
#include <stdio.h>

#include <string>

#include "standin/loader.h"
#include "standin/mx.h"

namespace {

struct Patch {
  const char* name;
  int rgb[3];
};

const Patch kChart[24] = {
    {"dark skin", {115, 82, 68}},     {"light skin", {194, 150, 130}},
    {"blue sky", {98, 122, 157}},     {"foliage", {87, 108, 67}},
    {"blue flower", {133, 128, 177}}, {"bluish green", {103, 189, 170}},
    {"orange", {214, 126, 44}},       {"purplish blue", {80, 91, 166}},
    {"moderate red", {193, 90, 99}},  {"purple", {94, 60, 108}},
    {"yellow green", {157, 188, 64}}, {"orange yellow", {224, 163, 46}},
    {"blue", {56, 61, 150}},          {"green", {70, 148, 73}},
    {"red", {175, 54, 60}},           {"yellow", {231, 199, 31}},
    {"magenta", {187, 86, 149}},      {"cyan", {8, 133, 161}},
    {"white 9.5", {243, 243, 242}},   {"neutral 8", {200, 200, 200}},
    {"neutral 6.5", {160, 160, 160}}, {"neutral 5", {122, 122, 121}},
    {"neutral 3.5", {85, 85, 85}},    {"black 2", {52, 52, 52}},
};

const int kRows = 4;
const int kColumns = 6;
const int kPixels = kRows * kColumns;

// Patch p sits at row p / 6, column p % 6; the host stores images
// column-major, one plane per channel.
int PixelIndex(int patch) { return patch / kColumns + (patch % kColumns) * kRows; }

mxArray* RunPlugin(const standin::Plugin& plugin, const char* name, const mxArray* input) {
  standin::CallOutcome outcome = plugin.Call(1, {input});
  if (outcome.failed) {
    fprintf(stderr, "%s failed: %s", name, outcome.message.c_str());
    return nullptr;
  }
  return outcome.results[0];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : DELIVERABLE_DIR;
  const standin::Plugin vorlisk(folder + "/Vorlisk." DELIVERABLE_SUFFIX);
  const standin::Plugin tamberin(folder + "/Tamberin." DELIVERABLE_SUFFIX);
  for (const standin::Plugin* plugin : {&vorlisk, &tamberin}) {
    if (!plugin->loaded()) {
      fprintf(stderr, "%s\n", plugin->error().c_str());
      return 1;
    }
  }

  const int dims[3] = {kRows, kColumns, 3};
  mxArray* image = standin_CreateArray(kDoubleClass, 3, dims, 0);
  double* rgb = mxGetPr(image);
  for (int p = 0; p < 24; ++p) {
    for (int k = 0; k < 3; ++k) rgb[k * kPixels + PixelIndex(p)] = kChart[p].rgb[k] / 255.0;
  }

  mxArray* lab_image = RunPlugin(vorlisk, "Vorlisk", image);
  mxArray* back_image = lab_image != nullptr ? RunPlugin(tamberin, "Tamberin", lab_image) : nullptr;
  if (back_image == nullptr) {
    mxDestroyArray(image);
    mxDestroyArray(lab_image);
    return 1;
  }
  const double* lab = mxGetPr(lab_image);
  const double* back = mxGetPr(back_image);

  // The same table as colorchecker.m prints in the host.
  printf("Colour-checker chart: sRGB -> Vorlisk -> L*a*b* -> Tamberin -> sRGB\n\n");
  printf("                                                            round-trip error\n");
  printf(" #  patch          sRGB (8-bit)      L*        a*        b*      (0-1)    (8-bit)\n");
  double worst = 0;
  for (int p = 0; p < 24; ++p) {
    const int i = PixelIndex(p);
    double error = 0;
    for (int k = 0; k < 3; ++k) {
      error = fmax(error, fabs(back[k * kPixels + i] - rgb[k * kPixels + i]));
    }
    worst = fmax(worst, error);
    printf("%2d  %-13s  %3d %3d %3d   %8.4f  %8.4f  %8.4f   %.3e   %.4f\n", p + 1, kChart[p].name,
           kChart[p].rgb[0], kChart[p].rgb[1], kChart[p].rgb[2], lab[i], lab[kPixels + i],
           lab[2 * kPixels + i], error, error * 255);
  }
  printf(
      "\nRound-trip error: the largest difference over the three channels between a\n"
      "patch's sRGB values and what Tamberin gives back, on the plug-ins' 0-1 scale\n"
      "and in 8-bit steps (1/255). Largest over all patches: %.3e (%.4f steps).\n",
      worst, worst * 255);

  mxDestroyArray(image);
  mxDestroyArray(lab_image);
  mxDestroyArray(back_image);
  return 0;
}
