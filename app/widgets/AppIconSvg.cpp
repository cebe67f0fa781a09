/*
 * Returns the icon as one fixed SVG string. Nothing is computed from appIconImage at run time, so
 * a change to a shape or colour there has to be repeated here by hand, or the two pictures drift
 * apart.
 */
#include "app/widgets/AppIconSvg.h"

namespace gp {

// Written out at a 128-unit size from the fractions appIconImage draws with
// (the tile at 0.04 with a 0.22 corner, the pod across 0.38–0.68, the lights
// at 0.33, 0.50 and 0.67, the glints at 0.73/0.24 and 0.86/0.33); the glows
// are the painter's shadows as blurs.
std::string appIconSvg() {
  // Each number is a fraction times 128, rounded to two decimals: the first light's centre is 0.33
  // * 128 = 42.24 and its radius 0.062 * 128 = 7.94. A blur's deviation is half the painter's
  // shadow radius, so 0.06 * 128 = 7.68 gives 3.84. SVG paints in document order, so each blurred
  // copy comes before its sharp shape to lie beneath it. The filter areas reach one full box
  // beyond the shape on every side, because the default margin of a tenth would cut the glow off.
  return
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
      "<defs>\n"
      "<linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"25.6\" y1=\"5.12\" x2=\"102.4\" y2=\"122.88\"><stop offset=\"0\" stop-color=\"#3b408f\"/><stop offset=\"1\" stop-color=\"#121438\"/></linearGradient>\n"
      "<linearGradient id=\"pod\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"48.64\" x2=\"0\" y2=\"87.04\"><stop offset=\"0\" stop-color=\"#fff\" stop-opacity=\"0.24\"/><stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0.08\"/></linearGradient>\n"
      "<filter id=\"glow\" x=\"-1\" y=\"-1\" width=\"3\" height=\"3\"><feGaussianBlur stdDeviation=\"3.84\"/></filter>\n"
      "<filter id=\"shine\" x=\"-1\" y=\"-1\" width=\"3\" height=\"3\"><feGaussianBlur stdDeviation=\"2.56\"/></filter>\n"
      "</defs>\n"
      "<rect x=\"5.12\" y=\"5.12\" width=\"117.76\" height=\"117.76\" rx=\"28.16\" fill=\"url(#tile)\" stroke=\"#fff\" stroke-opacity=\"0.12\" stroke-width=\"1.54\"/>\n"
      "<rect x=\"20.48\" y=\"48.64\" width=\"87.04\" height=\"38.4\" rx=\"19.2\" fill=\"url(#pod)\" stroke=\"#fff\" stroke-opacity=\"0.38\" stroke-width=\"2.05\"/>\n"
      "<circle cx=\"42.24\" cy=\"67.84\" r=\"7.94\" fill=\"#ff5257\" fill-opacity=\"0.85\" filter=\"url(#glow)\"/>\n"
      "<circle cx=\"42.24\" cy=\"67.84\" r=\"7.94\" fill=\"#ff5257\"/>\n"
      "<circle cx=\"38.66\" cy=\"64.26\" r=\"2.82\" fill=\"#fff\" fill-opacity=\"0.55\"/>\n"
      "<circle cx=\"64\" cy=\"67.84\" r=\"7.94\" fill=\"#4599ff\" fill-opacity=\"0.85\" filter=\"url(#glow)\"/>\n"
      "<circle cx=\"64\" cy=\"67.84\" r=\"7.94\" fill=\"#4599ff\"/>\n"
      "<circle cx=\"60.42\" cy=\"64.26\" r=\"2.82\" fill=\"#fff\" fill-opacity=\"0.55\"/>\n"
      "<circle cx=\"85.76\" cy=\"67.84\" r=\"7.94\" fill=\"#38d173\" fill-opacity=\"0.85\" filter=\"url(#glow)\"/>\n"
      "<circle cx=\"85.76\" cy=\"67.84\" r=\"7.94\" fill=\"#38d173\"/>\n"
      "<circle cx=\"82.18\" cy=\"64.26\" r=\"2.82\" fill=\"#fff\" fill-opacity=\"0.55\"/>\n"
      "<g filter=\"url(#shine)\" fill=\"#ffd973\" fill-opacity=\"0.9\"><path d=\"M93.44 17.92Q96.26 27.9 106.24 30.72Q96.26 33.54 93.44 43.52Q90.62 33.54 80.64 30.72Q90.62 27.9 93.44 17.92Z\"/><path d=\"M110.08 36.48Q111.35 40.97 115.84 42.24Q111.35 43.51 110.08 48Q108.81 43.51 104.32 42.24Q108.81 40.97 110.08 36.48Z\"/></g>\n"
      "<path d=\"M93.44 17.92Q96.26 27.9 106.24 30.72Q96.26 33.54 93.44 43.52Q90.62 33.54 80.64 30.72Q90.62 27.9 93.44 17.92Z\" fill=\"#fff2c7\"/>\n"
      "<path d=\"M110.08 36.48Q111.35 40.97 115.84 42.24Q111.35 43.51 110.08 48Q108.81 43.51 104.32 42.24Q108.81 40.97 110.08 36.48Z\" fill=\"#fff2c7\" fill-opacity=\"0.85\"/>\n"
      "</svg>\n";
}

}  // namespace gp
