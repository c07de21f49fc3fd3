// The texts of the help pages, one table per screen.
#include "ui/help.h"

namespace {

using Lines = const char* const[];

// The page has 29 lines, two short of HelpRows, so the last one starts at 28 + 28 * 12 = 364
// pixels, above the frame's lower edge at 418. The longest key, "Backspace, Del", has 14
// characters, so KeyColumn puts the meanings at column 16 and leaves them 58 of the 74 characters
// of HelpWidth. The Mouse line already uses 57, so its sentence goes on in a line with an empty
// key.
constexpr Lines Intro = {
    "# Velmar reduces the Foucault knife-edge test of a concave mirror",
    "Describe the mirror and the zone mask, type the knife-edge readings of",
    "each zone, and Velmar rebuilds the surface and compares it with the",
    "conic you want: wavefront error, Strehl ratio, star images, a report.",
    "",
    "# The screens",
    "F1|load a test file or begin a new test",
    "F2|setup: the mirror, the units, the light source, the mask",
    "F3|the knife-edge readings, one to four sets",
    "F4|the surface error over the radius",
    "F5|the transverse error over the radius",
    "F6|the diffraction profile of the star image",
    "F7|the star images, ideal and actual",
    "F8|write the report NAME.res beside the test, and come back",
    "Esc|leave Velmar (a changed test is saved, or you are asked)",
    "F12|the help of the screen you are on",
    "",
    "# Moving about",
    "Arrows, Enter|from field to field",
    "Space|change a choice",
    "Backspace, Del|correct what you type",
    "Mouse|click an entry of the key menu at the bottom to press its",
    "|key; on F4 to F7 the wheel steps the focus offset",
    "",
    "# Files",
    "Each test is one file NAME.vlm in the folder Velmar works in: the",
    "folder it was started in, or Documents/Velmar from the desktop menu.",
    "",
    "Press any key on the intro screen to go on to the load panel.",
};

// The widest key is Arrows with 6 characters, so the meanings start at column 8. The paragraphs
// have no bar and run from the left edge over the full width. The doubled backslash under Names is
// one character on the screen: count the shown text, not the source, against HelpWidth.
constexpr Lines Load = {
    "# Choose the test to work on",
    "The panel lists the test files (.vlm) of the folder Velmar works in,",
    "the most recently changed first, after NEWFILE.",
    "",
    "# Keys",
    "Arrows|move between the names; Up and Down wrap round",
    "Enter|open the test: the setup panel follows",
    "Esc|leave Velmar",
    "",
    "# A new test",
    "On NEWFILE type a name of up to 8 characters without an extension and",
    "press Enter: Velmar adds .vlm and opens the setup panel with an empty",
    "test of 3 zones, inner and outer radii, inches, a fixed source and a",
    "paraboloid. Typing the name of an existing test opens that test, in",
    "whatever case it is written. A new test is written to its file when",
    "you leave it with F1 or Esc.",
    "",
    "# Names",
    "Letters, digits and most signs; no / \\ : and no leading dot.",
    "",
    "# Damaged files",
    "A file that cannot be read in full still opens with what it holds;",
    "the rest keeps the values of a new test, and a red line says so.",
};

// Keys and field names share one column, because KeyColumn takes the widest of the whole page:
// "Radius of curvature" and "Desired Deformation", 19 characters each, put the meanings at column
// 21 and leave them 53 characters. Fixed readings count half because the knife then travels about
// r * r / R between centre and zone, twice the way it goes with a moving source: for r = 3 and R =
// 96, 0.094 against 0.047.
constexpr Lines Setup = {
    "# Describe the mirror and the zone mask",
    "",
    "# Keys",
    "Enter, Down|the next field; after the last one, the zone table",
    "Up|the field before",
    "Left, Right|in the table: between inner and outer radius",
    "Space|change a choice",
    "F1 to F8, Esc|leave the panel for that screen (Esc: leave Velmar)",
    "",
    "# Fields",
    "Number of zones|the zones of your mask, 2 to 15",
    "Mask Entry|Effective: one effective radius per zone;",
    "|Inner/Outer: the inner and outer radius of each",
    "|opening; Velmar derives the effective one (white)",
    "Measurement units|Inches or Millimeters, for every length you type",
    "Light Source|Moving: the source moves with the knife edge;",
    "|Fixed: it stays put (its readings count half)",
    "Radius of curvature|the measured radius of curvature, above 0",
    "Diameter|the optical diameter of the mirror, above 0",
    "Desired Deformation|the conic constant you aim for: -1 paraboloid,",
    "|0 sphere, below -1 hyperboloid, -1 to 0 ellipse",
    "",
    "# The zone table",
    "Radii from the centre of the mirror, in your unit, growing outward,",
    "none beyond half the diameter. While the mask breaks a rule, every",
    "other screen brings you back here and a red line says which rule.",
};

constexpr Lines Readings = {
    "# Type your knife-edge readings",
    "One row per zone, with the zone's effective radius; one column per",
    "set of readings. The setup is shown above the table; change it in F2.",
    "",
    "# Keys",
    "Enter, Down|the next zone; after the last, the next set",
    "Up|the zone before",
    "Left, Right|the set before or after",
    "F1 to F8, Esc|leave the panel for that screen (Esc: leave Velmar)",
    "",
    "# Fields",
    "Number of Data Sets|sets of readings, 1 to 4; Velmar averages them",
    "KE Reading|where the knife edge cuts the zone's light evenly,",
    "|in your unit, larger away from the mirror. Any zero",
    "|point will do: only the differences count.",
    "",
    "# Taking readings",
    "Read every zone in turn, then repeat the whole round for the next set:",
    "several sets average out the scatter of single readings.",
};

// Shared by F4 and F5, between the screen's own text and Results. It opens with an empty string
// because DrawHelpPage sets the parts one under another without a gap; otherwise the Keys heading
// would touch the paragraph before it.
constexpr Lines Offset = {
    "",
    "# Keys",
    "Up, Down|step the focus offset (mouse wheel too)",
    "Enter|draw again with the offset typed",
    "F1 to F8, Esc|leave for that screen (Esc: leave Velmar)",
};

// Takes the place of Offset on F6 and F7, where there is a second field to reach with Left and
// Right. It is one line longer, which brings F6 to 6 + 6 + 15 = 27 lines, the longest of the pages
// F4 to F7, with room for four more.
constexpr Lines Obstruction = {
    "",
    "# Keys",
    "Up, Down|in the offset: step it (mouse wheel too)",
    "Left, Right|between the offset and the obstruction",
    "Enter|draw again with the values typed",
    "F1 to F8, Esc|leave for that screen (Esc: leave Velmar)",
};

// Drawn with Offset and Results, 5 + 5 + 15 = 25 lines. It ends without an empty line, as the part
// after it brings its own.
constexpr Lines Surface = {
    "# The surface error: your mirror against the conic you want",
    "The curve is the height of your surface above the desired conic, in",
    "microns, from the centre (0) to the edge (100 per cent of the radius).",
    "Yellow ticks mark the zones, magenta bars the mask's openings. Its",
    "lowest point is 0; where it is high, glass is still to come off.",
};

// The unit lambda f / D makes mirrors of different size comparable: for 550 nm light at f/8 it is
// 0.55 * 8 = 4.4 microns, and the Airy disc's radius is 1.22 * 4.4 = 5.4 microns.
constexpr Lines Transverse = {
    "# The transverse error: where the rays of each radius land",
    "The curve is the slope error of the surface as the distance by which",
    "the reflected rays miss the focus, in units of lambda f / D; the Airy",
    "disc has a radius of 1.22 of these units. A turned-down edge shows as",
    "a sudden swing of the curve at 100 per cent.",
};

// On the Log10 scale -2 is a hundredth of the ideal peak. The last row is a field, not a
// paragraph, so its meaning lines up with those of Obstruction and Results below it.
constexpr Lines Diffraction = {
    "# The diffraction profile: how the star's light spreads",
    "Log10 of the brightness of a star's image over the angle from its",
    "centre, in units of lambda / D: the ideal mirror in magenta, yours",
    "(with the obstruction) in yellow. 0 is the ideal peak; the dips are",
    "the dark rings. The closer the curves, the better the mirror.",
    "Central Obstruction|the diagonal's diameter, 0 to 80 per cent",
};

// The Central Obstruction row is written out here and in Diffraction, not in the shared
// Obstruction, so a change to its range has to be made in both tables.
constexpr Lines Stars = {
    "# The star images: a star at high power, ideal and actual",
    "Left the image of a perfect mirror, right that of yours, both with",
    "the obstruction. Light that leaves the central disc for the rings is",
    "lost contrast: a good mirror's image looks like the ideal one.",
    "Central Obstruction|the diagonal's diameter, 0 to 80 per cent",
};

// Stands alone on its page, without a part for keys. The correction is one conic constant divided
// by the other: -0.85 over -1 is 0.85, or 85 %. The closing line has no bar, so it starts at the
// left edge and not at the column of the meanings.
constexpr Lines Conic = {
    "# The readings against the conic: how far the parabolizing has gone",
    "Each zone's readings (grey dots) and their mean (a cross) over the",
    "radius, with the readings a perfect mirror of the desired conic would",
    "give (white) and those of the conic that best fits yours (yellow).",
    "The green bar through each zone is its tolerance: a mean reading",
    "within it meets 1/4 wave P-V on the wavefront (Millies-Lacroix); a",
    "mean outside it is drawn red and listed.",
    "Best-fit conic|the conic constant your mirror has now, with its",
    "|90 % interval from the scatter of the sets",
    "Correction|the best-fit conic as a share of the desired one:",
    "|-0.85 of a paraboloid is 85 % corrected",
    "RMS after fit|the weighted RMS error left against the best-fit",
    "|conic: zones and rings beside the conic",
    "",
    "velmar report --json gives these figures, --png draws this screen.",
};

// The last part of the pages F4 to F7, so a change here shows on four screens. Its widest keys,
// "Encircled Energy Ratio" and "Glass Remaining (mm^3)", have 22 characters; they set the column
// to 24 for the parts above as well and leave 50 characters for a meaning. The two limits named
// agree: an RMS error of 1/14 wave gives a Strehl ratio near exp(-(2 pi / 14)^2) = 0.82.
constexpr Lines Results = {
    "",
    "# The results, for 550 nm light and the focus shown",
    "Offset from RoC (mm)|the reference radius less the measured one;",
    "|the screen opens at the best focus",
    "P-V Wavefront Error|highest less lowest error, 1/N of a wave:",
    "|1/4 or better is the classic mark of a",
    "|good mirror (larger N is better)",
    "Weighted RMS Error|the error averaged over the glass; 1/14 or",
    "|better is diffraction limited",
    "Strehl Ratio|peak brightness against a perfect mirror,",
    "|0 to 1; 0.8 or more is diffraction limited",
    "Encircled Energy Ratio|light within lambda / D of the centre,",
    "|against a perfect mirror",
    "Transverse Error|the largest transverse error, as on F5",
    "Glass Remaining (mm^3)|glass to polish away to reach the conic",
};

// "Do not save" is the widest key with 11 characters, so the meanings start at column 13 and have
// 61 characters. The Esc row explains itself by that choice: if what "Do not save" keeps changes,
// both rows must stay true.
constexpr Lines Save = {
    "# The test has changes that are not in its file",
    "",
    "# Choices",
    "Overwrite|write the test into its file; what the file held goes",
    "|into the test's history (.velmar/history/NAME/)",
    "Do not save|leave the file as it was; the changes are kept only",
    "|in a recovery copy (.velmar/unsaved/NAME-DATE-TIME.vlm),",
    "|which the next start in this folder offers to restore",
    "Save As:|type a new name (up to 75 characters, no extension)",
    "|and press Enter: the test is written under it, and the",
    "|file it was loaded from stays as it was; an existing file",
    "|of that name is replaced, what it held going into its",
    "|history",
    "",
    "# Keys",
    "Up, Down|choose",
    "Enter|do it",
    "Esc|as Do not save: the file stays as it was, the",
    "|changes go to a recovery copy",
    "",
    "When a file cannot be written you are told, the old file stays as it",
    "was, and the panel asks again.",
};

// The folders .velmar/unsaved/ and .velmar/history/ are named here and in Save, so a new name has
// to go into both tables. The Esc row leans on "Not now" as the one in Save does on its own
// choice.
constexpr Lines Recover = {
    "# A test has changes that were never saved",
    "",
    "When Velmar last left a changed test unsaved (Do not save, Esc in the",
    "save panel, a closed window, a signal), it kept the changes in a",
    "recovery copy in .velmar/unsaved/. At the start in this folder it",
    "offers the newest copy of each test that its file does not hold.",
    "",
    "# Choices",
    "Restore|the copy becomes the test's file; what the file held goes",
    "|into the test's history (.velmar/history/NAME/), and the",
    "|copy stays where it is",
    "Not now|the file stays as it is; the copy is offered again at",
    "|the next start, until the test is saved",
    "",
    "# Keys",
    "Up, Down|choose",
    "Enter|do it",
    "Esc|as Not now",
};

// Equal areas mean equal steps in the square of the radius: four zones from 0 to 4 end at 2, 2.83,
// 3.46 and 4, so the outer ones are the narrowest. Two keys of 21 characters put the meanings at
// column 23, and the row ending in "shows them; the" fills the remaining 51 characters exactly; a
// longer key would push it past HelpWidth.
constexpr Lines Designer = {
    "# A Couder mask of equal-area zones for the test in hand",
    "The designer starts from the test's mirror and zone count. Each zone",
    "takes an equal share of the mirror's area from the first inner radius",
    "to the edge; the table gives its radii and the readings a perfect",
    "mirror of the desired conic (F2) gives there, from the centre of",
    "curvature, for a fixed and for a moving source.",
    "",
    "# Keys",
    "Up, Down, Enter|the next field",
    "Space|the unit, on its row",
    "Enter on the last row|put the mirror and these zones (inner and",
    "|outer radii) into the test, then F2 shows them; the",
    "|conic, the light source and the readings stay",
    "F2 and the other keys|leave the test as it was",
    "",
    "velmar mask draws the card to print (see the README).",
};

// The one-letter keys still have their meanings at column 15, set by "F1 to F8, Esc". With 26
// lines the page has room for five more.
constexpr Lines Views = {
    "# What the knife edge and a Ronchi grating show on your mirror",
    "The picture is the mirror's face as you see it from behind the knife,",
    "rays traced exactly from your source (moving or fixed, as in F2) to",
    "the surface your readings reduce to, or the desired conic, and back.",
    "The knife edge is vertical and enters from the left: inside the",
    "centre of curvature the shadow comes in from the left, beyond it from",
    "the right. A zone is at its null where its left and right halves are",
    "equally grey. The station is a carriage reading on the scale of set 1.",
    "",
    "# Keys",
    "Up, Down|the station away from or towards the mirror",
    "Left, Right|the knife (or the grating) sideways",
    "PgUp, PgDn|the station's step ten times larger or smaller",
    "Tab|the station to the next zone's null",
    "G|the knife edge or a Ronchi grating",
    "L|the grating's next ruling, in lines per inch",
    "I|the measured surface or the desired conic",
    "C|the Couder mask card in front of the mirror (inner and",
    "|outer radii in F2)",
    "F1 to F8, Esc|leave for that screen (Esc: leave Velmar)",
    "",
    "# At the stand",
    "Set the knife to the station shown and compare: where your mirror's",
    "shadows differ from the measured surface's, a reading is off; where",
    "the measured differs from the desired, the glass is. The panel gives",
    "each zone's reading and where the surface shown nulls it.",
};

// Ties a screen to its page. The page holds spans over the tables above, not copies of them, so
// those tables must last as long as Pages does.
struct ViewPage {
  ScreenId view;
  // Parts left out of an initialiser are empty spans, and the loops over page.parts pass over them
  // without drawing a line.
  HelpPage page;
};

// An analysis screen's page reads: what the screen shows, its keys, the
// results.  The first page, the intro's, tells about the whole program.
const ViewPage Pages[] = {
    {ScreenId::Intro, {"Velmar", {Intro}}},
    {ScreenId::Load, {"<F1> Load Panel", {Load}}},
    {ScreenId::Setup, {"<F2> Setup Panel", {Setup}}},
    {ScreenId::Readings, {"<F3> KE Readings", {Readings}}},
    {ScreenId::Surface, {"<F4> Surface Error Analysis", {Surface, Offset, Results}}},
    {ScreenId::Transverse, {"<F5> Transverse Error Analysis", {Transverse, Offset, Results}}},
    {ScreenId::Diffraction, {"<F6> Spot Diffraction Analysis", {Diffraction, Obstruction, Results}}},
    {ScreenId::Stars, {"<F7> Spot Visualization", {Stars, Obstruction, Results}}},
    {ScreenId::Save, {"<F2> Save Panel", {Save}}},
    {ScreenId::Recover, {"Unsaved Changes", {Recover}}},
    {ScreenId::MaskDesigner, {"<Alt+M> Mask Designer", {Designer}}},
    {ScreenId::Conic, {"<Alt+C> Readings and Conic", {Conic}}},
    {ScreenId::Views, {"<Alt+V> Simulated Views", {Views}}},
};

}  // namespace

// ShowHelp asks with the view it saved before setting nav.shown to ScreenId::Help. The reference
// points into a table that lasts as long as the program, so a caller may keep it.
const HelpPage& help_page(ScreenId v) {
  // The first match wins: a second entry for the same screen would never be shown.
  for (const ViewPage& p : Pages)
    if (p.view == v) return p.page;
  // A screen without an entry gets the general page instead of an error, which depends on the
  // intro standing first in Pages.
  return Pages[0].page;
}
