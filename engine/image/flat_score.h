// Scores where the correlation is undefined: a template of one colour, or a
// window of one colour, has no variance to correlate. Such pairs are compared
// by their colours instead: 1 minus the root mean square difference of the
// channel values over 255, so 1 is the same picture, 0.9 about 25 levels
// apart on average, and black on white 0.
#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "image/correlation_search.h"
#include "image/window_score.h"

namespace tavix::image {

// The score of a sum of squared channel differences over `values` channel
// values.
double differenceScore(double squaredDifference, double values);

// Whether every pixel of the window of `bgra` at `at` has the same colour
// (alpha ignored).
bool oneColourWindow(const cv::Mat& bgra, cv::Point at, cv::Size size);

// The difference score of the window of `bgra` at `at`, computed exactly.
double exactDifferenceScore(const cv::Mat& bgra, cv::Point at, const ScoredTemplate& templ);

// Every position of `bgra` where a one-colour template may reach `minScore`,
// with its float score; `best` gets the highest of all positions.
std::vector<Scored> oneColourTemplateCandidates(const cv::Mat& bgra, const ScoredTemplate& templ,
                                                double minScore, Match* best);

// The highest difference score a one-colour window can give `templ`: its
// distance from its own mean colour.
double bestOneColourWindowScore(const ScoredTemplate& templ);

// Every one-colour window of `bgra` whose difference score with `templ`
// reaches `minScore`, scored exactly; `best` is raised to the highest one.
std::vector<Scored> oneColourWindowCandidates(const cv::Mat& bgra, const ScoredTemplate& templ,
                                              double minScore, Match* best);

}  // namespace tavix::image
