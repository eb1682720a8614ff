#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "procedure/number_text.h"
#include "section/check.h"
#include "section/properties.h"

namespace kolbrant {

// A section given by its corners instead of a template: its outline and its
// holes, each a list of coordinates in millimetres, u to the right and v
// upwards: "0,0 600,0 600,180 180,180 180,600 0,600". Numbers as a field
// reads them (full-width digits, exponents); between them commas or blanks
// (the full-width forms too), taken two by two as u and v.

// The name users type for it, in any case.
inline constexpr std::string_view kPolygonName = "polygon";
bool names_polygon(std::string_view typed);

// One ring's corners in millimetres, or what keeps the text from being one:
// a number that cannot be read, an odd count, no corners at all.
struct CornerTextProblem {
  std::string chinese, english;
};
std::variant<Ring, CornerTextProblem> read_corners(std::string_view text);

// The texts of a polygon as typed: the outline and each hole, in order.
struct PolygonTexts {
  std::string outline;
  std::vector<std::string> holes;
};

// A polygon evaluated: its geometry and properties, or why there are none.
struct PolygonEvaluation {
  // In millimetres as typed, in normal form (section/check.h): what a drawing shows.
  SectionGeometry millimetres;
  std::optional<SectionProperties> properties;  // in metres, all finite
  // The window's seven results as a template section reports them (A m², x y
  // mm, Ix Iy m⁴, b h mm), x and y the centroid's u and v from the
  // coordinates' origin.
  std::array<NumberText, 7> results{};
  // Empty when it computed; else a list that is no list ("hole 2: cannot
  // read "x" (corner 3) as a number"), a geometry check() refuses ("the
  // outline crosses or touches itself"), or properties beyond a double.
  std::string chinese, english;

  bool ok() const { return properties.has_value(); }
};

PolygonEvaluation evaluate_polygon(const PolygonTexts& texts);

// The same for corners already read, in millimetres (a drawing's loops): any
// running sense, bars left out.
PolygonEvaluation evaluate_polygon(SectionGeometry corners);

// The FIELD=TEXT arguments of a polygon (outline=…, hole=… as often as it
// has holes), or what is wrong with them as a usage message names it: a
// field that is none, the outline missing or given twice, a list that is no
// list of corners ("hole 2: cannot read "x" (corner 3) as a number").
std::variant<PolygonTexts, std::string> read_polygon_arguments(
    std::span<const std::string_view> arguments);

}  // namespace kolbrant
