// Every reader of the suite on every real-world file, through the staged
// programs: each file converts into the triangles (or pixels) given here, or
// is refused with a message that names the file and the reason. The files of
// testing/fixtures are always there; those of the TV_EXTRA_FIXTURES corpus
// and of Debian's assimp-testmodels are skipped by name when absent. `peer`
// says what assimp (meshes), Inventor (scenes) or ImageMagick and netpbm
// (images) make of the same file where that differs, and why. Boxes are in
// the axes of what the reader writes: a model file turns an OBJ file's
// (x, y, z) into (x, -z, y), quarn turns a drawing upright as (x, z, -y);
// where assimp reads the file its box agrees.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoText3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Picks the folder a row's file is looked up in and, when the file is absent, the skip message the
// test gives. corpusPath tests for kProject and kExtra and treats whatever is left as kAssimp, so
// a new corpus needs its own branch there before rows use it.
enum Corpus { kProject, kExtra, kAssimp };

// One test case. Rows are filled by position, so a new field belongs at the end and needs a
// default; put in the middle, it would shift the values in the table. A row of four values leaves
// peer empty and namesFile true. A row that sets namesFile to false must also give peer, as the
// kaz_fromvrml refusals do with an empty string.
struct Row {
  // readWith chooses the command line by comparing this text. Names ending in _to_Plexo share one
  // branch, which takes the extension from the part before the first underscore; each other name
  // has to match a branch exactly, or the test fails with "no such reader".
  const char* reader;  // a converter into a model file, a translator's program, a world tool, imageFormat.yq
  Corpus corpus;
  // Joined with the reader it also makes the test's name, where punctuation turns into
  // underscores. GoogleTest wants those names unique within a suite, so one reader cannot have the
  // same file twice, nor two files whose paths differ just in punctuation.
  const char* file;    // relative to the corpus folder
  // For a conversion the whole text must match what readWith builds, down to "1 triangles", since
  // no singular form is made. For a refusal just the part after "refused: " is looked for,
  // somewhere within the reader's error output.
  const char* result;  // "N triangles[, box (min)-(max)]", "WxH pixels" or "refused: " and the reason
  // Shown in the trace of a failure and not compared with anything, so it can hold free text. It
  // must not be null, because the test looks at its first character.
  const char* peer = "";
  bool namesFile = true;  // false: the message names another file, or the reader reads standard input
};

// Boxes appear for readers whose output is measured by modelGeometry or inventorGeometry; objtokaz
// and kaz_fromvrml give a bare count. "0 triangles" is a successful conversion that left no
// corners, hence no box, and is not a refusal. The sign in "-0" counts: cube_usemtl.obj spans z
// from 0 to 1, the turn (x, -z, y) makes that y from -1 to -0, and the row reads "(0 -1 0)-(1 -0
// 1)".
const Row kRows[] = {
    {"obj_to_Plexo", kProject, "obj/box_UTF16BE.obj", "refused: File is UTF-16 text: only 8-bit text (ASCII, UTF-8 or Latin-1) is read", "assimp finds no mesh either"},
    {"objtokaz", kProject, "obj/box_UTF16BE.obj", "refused: Objtokaz: 'box_UTF16BE.obj' holds no Wavefront OBJ statement; nothing written", "assimp finds no mesh either"},
    {"obj_to_Plexo", kProject, "obj/concave_polygon/concave_polygon.obj", "64 triangles, box (-1.146 -3.091 1.657)-(-1.146 -1.605 3.143)"},
    {"objtokaz", kProject, "obj/concave_polygon/concave_polygon.obj", "64 triangles"},
    {"obj_to_Plexo", kProject, "obj/cube_mtllib_after_g.obj", "12 triangles, box (0 -1 0)-(1 -0 1)"},
    {"objtokaz", kProject, "obj/cube_mtllib_after_g.obj", "refused: Error: Cannot open cube_mtllib_after_g.mat", "assimp 12: objtokaz needs the material library the file names", false},
    {"obj_to_Plexo", kProject, "obj/cube_usemtl/cube_usemtl.obj", "12 triangles, box (0 -1 0)-(1 -0 1)"},
    {"objtokaz", kProject, "obj/cube_usemtl/cube_usemtl.obj", "12 triangles"},
    {"obj_to_Plexo", kProject, "obj/regr01/regr01.obj", "2710 triangles, box (-194.2 -337.5 -204.5)-(1442 -0 967.6)"},
    {"objtokaz", kProject, "obj/regr01/regr01.obj", "2710 triangles"},
    {"obj_to_Plexo", kProject, "obj/spider/spider.obj", "1368 triangles, box (-92.66 -86.69 -42.23)-(57.94 106.7 37.5)", "assimp 1340 faces: 28 triangles that repeat a corner become lines there"},
    {"objtokaz", kProject, "obj/spider/spider.obj", "1368 triangles", "assimp 1340 faces: 28 triangles that repeat a corner become lines there"},
    {"obj_to_Plexo", kProject, "obj/testline.obj", "refused: File holds no faces, only vertices, lines or points: a model holds polygons only"},
    {"objtokaz", kProject, "obj/testline.obj", "refused: Objtokaz: 'testline.obj' holds no faces, only vertices, lines or points; nothing written"},
    {"obj_to_Plexo", kExtra, "obj/box_no_mtllib.obj", "12 triangles, box (-0.5 -0.5 -0.5)-(0.5 0.5 0.5)"},
    {"objtokaz", kExtra, "obj/box_no_mtllib.obj", "12 triangles"},
    {"obj_to_Plexo", kExtra, "obj/testmixed_lines_points.obj", "12 triangles, box (-0.5 -0.5 -0.5)-(0.5 0.5 0.5)"},
    {"objtokaz", kExtra, "obj/testmixed_lines_points.obj", "12 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/WusonOBJ.obj", "3732 triangles, box (-0.46 -1.622 -0.000566)-(0.46 1.622 1.515)"},
    {"objtokaz", kAssimp, "OBJ/WusonOBJ.obj", "3732 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/box_longline.obj", "944 triangles, box (-0.5 -0.5 -0.5)-(0.5 0.5 0.5)"},
    {"objtokaz", kAssimp, "OBJ/box_longline.obj", "944 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/box_mat_with_spaces.obj", "12 triangles, box (-0.5 -0.5 -0.5)-(0.5 0.5 0.5)"},
    {"objtokaz", kAssimp, "OBJ/box_mat_with_spaces.obj", "12 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/box_without_lineending.obj", "12 triangles, box (-0.5 -0.5 -0.5)-(0.5 0.5 0.5)"},
    {"objtokaz", kAssimp, "OBJ/box_without_lineending.obj", "12 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/cube_with_vertexcolors.obj", "12 triangles, box (0 -1 0)-(1 -0 1)"},
    {"objtokaz", kAssimp, "OBJ/cube_with_vertexcolors.obj", "12 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/cube_with_vertexcolors_uni.obj", "12 triangles, box (0 -1 0)-(1 -0 1)"},
    {"objtokaz", kAssimp, "OBJ/cube_with_vertexcolors_uni.obj", "12 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/empty_mat.obj", "256 triangles, box (-1 -1 -1)-(1 1 2.802)"},
    {"objtokaz", kAssimp, "OBJ/empty_mat.obj", "256 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/multiple_spaces.obj", "1 triangles, box (1 -3 1)-(3 -1 3)"},
    {"objtokaz", kAssimp, "OBJ/multiple_spaces.obj", "1 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/number_formats.obj", "1 triangles, box (-1 -3 -2)-(1 3 2)"},
    {"objtokaz", kAssimp, "OBJ/number_formats.obj", "1 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/point_cloud.obj", "refused: File holds no faces, only vertices, lines or points: a model holds polygons only"},
    {"objtokaz", kAssimp, "OBJ/point_cloud.obj", "refused: Objtokaz: 'point_cloud.obj' holds no faces, only vertices, lines or points; nothing written"},
    {"obj_to_Plexo", kAssimp, "OBJ/regr_3429812.obj", "4 triangles, box (0.04185 -0.09805 0.9615)-(0.04988 -0.09391 0.9645)"},
    {"objtokaz", kAssimp, "OBJ/regr_3429812.obj", "4 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/space_in_material_name.obj", "64 triangles, box (-1.146 -3.091 1.657)-(-1.146 -1.605 3.143)"},
    {"objtokaz", kAssimp, "OBJ/space_in_material_name.obj", "64 triangles"},
    {"obj_to_Plexo", kAssimp, "OBJ/testpoints.obj", "refused: File holds no faces, only vertices, lines or points: a model holds polygons only"},
    {"objtokaz", kAssimp, "OBJ/testpoints.obj", "refused: Objtokaz: 'testpoints.obj' holds no faces, only vertices, lines or points; nothing written"},
    {"obj_to_Plexo", kAssimp, "invalid/empty.obj", "refused: File empty"},
    {"objtokaz", kAssimp, "invalid/empty.obj", "refused: Objtokaz: 'empty.obj' is empty; nothing written"},
    {"obj_to_Plexo", kAssimp, "invalid/malformed.obj", "refused: malformed.obj:23: Bad file", "assimp refuses it too (invalid face index)"},
    {"objtokaz", kAssimp, "invalid/malformed.obj", "12 triangles", "assimp refuses it: objtokaz warns and puts the missing corner at the origin"},
    {"obj_to_Plexo", kAssimp, "invalid/malformed2.obj", "10 triangles, box (-0.5 -0.5 -0.5)-(0.5 0.5 0.5)"},
    {"objtokaz", kAssimp, "invalid/malformed2.obj", "10 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/AC1003_LINE_Example.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/AC1003_LINE_Example.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/ASCII_R12_insert.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/ASCII_R12_insert.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/Leica_Disto_S910_R12.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/Leica_Disto_S910_R12.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/POLI-ALL210_12.DXF", "16 triangles, box (-6 -11 0)-(18 13 5)", "quarn 1988: dxf_to_Plexo takes closed polylines as polygons and no widths"},
    {"quarn", kProject, "dxf/POLI-ALL210_12.DXF", "1988 triangles, box (-6 -4.804e-05 -13)-(18 5.895 11)"},
    {"dxf_to_Plexo", kProject, "dxf/PinkEggFromLW.dxf", "528 triangles, box (-2.15 -2.1 -2.5)-(2.15 2.1 2.6)", "assimp 576: 48 faces repeat a corner, assimp splits them in two"},
    {"quarn", kProject, "dxf/PinkEggFromLW.dxf", "528 triangles, box (-2.15 -2.5 -2.1)-(2.15 2.6 2.1)", "assimp 576: 48 faces repeat a corner, assimp splits them in two"},
    {"dxf_to_Plexo", kProject, "dxf/autocad2017_2Dcircles_insert.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/autocad2017_2Dcircles_insert.dxf", "84 triangles, box (5 10.01 0)-(20 19.99 0)"},
    {"dxf_to_Plexo", kProject, "dxf/autocad2017_emptyR12.dxf", "4 triangles, box (1.5 1.25 0)-(34 21.75 0)", "quarn 32: dxf_to_Plexo draws no widths"},
    {"quarn", kProject, "dxf/autocad2017_emptyR12.dxf", "32 triangles, box (-0.01 -0.01 0)-(34.51 23.01 0)"},
    {"dxf_to_Plexo", kProject, "dxf/bin_dxf_r12.dxf", "refused: Empty file: binary DXF is not read, only ASCII DXF"},
    {"quarn", kProject, "dxf/bin_dxf_r12.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/bin_dxf_r13.dxf", "refused: Empty file: binary DXF is not read, only ASCII DXF"},
    {"quarn", kProject, "dxf/bin_dxf_r13.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/bin_dxf_r2000.dxf", "refused: Empty file: binary DXF is not read, only ASCII DXF"},
    {"quarn", kProject, "dxf/bin_dxf_r2000.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/bin_screw2012_AC1024.dxf", "refused: Empty file: binary DXF is not read, only ASCII DXF"},
    {"quarn", kProject, "dxf/bin_screw2012_AC1024.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/dime_Bug01_polyline.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/dime_Bug01_polyline.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/dime_Bug04_insert.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/dime_Bug04_insert.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/dxflib_demo_R12_blocks.dxf", "101 triangles, box (1.331 2.785 0)-(241.9 179.5 0)", "quarn 1680: dxf_to_Plexo makes no discs of circles"},
    {"quarn", kProject, "dxf/dxflib_demo_R12_blocks.dxf", "1680 triangles, box (11.03 8.572 0)-(232.2 178.5 0)"},
    {"dxf_to_Plexo", kProject, "dxf/dxfparser_blocks2.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/dxfparser_blocks2.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/dxfparser_circlesellipsesarcs.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/dxfparser_circlesellipsesarcs.dxf", "28 triangles, box (-20 -9.781 0)-(60 69.78 0)"},
    {"dxf_to_Plexo", kProject, "dxf/dxfparser_layers.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/dxfparser_layers.dxf", "28 triangles, box (20 20.16 0)-(80 79.84 0)"},
    {"dxf_to_Plexo", kProject, "dxf/heart_R12_polyface.dxf", "5328 triangles, box (1.409 -0.7365 0.7795)-(2.009 0.7608 2.167)", "assimp 5328 triangles and 148 lines: 148 quadrilaterals repeat a corner"},
    {"quarn", kProject, "dxf/heart_R12_polyface.dxf", "5328 triangles, box (1.409 0.7795 -0.7608)-(2.009 2.167 0.7365)", "assimp 5328 triangles and 148 lines: 148 quadrilaterals repeat a corner"},
    {"dxf_to_Plexo", kProject, "dxf/issue1106_R12_arc_circle.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/issue1106_R12_arc_circle.dxf", "85 triangles, box (-120 -354.4 0)-(412.3 119.3 0)"},
    {"dxf_to_Plexo", kProject, "dxf/issue_2229_R2000_polyface.dxf", "1520 triangles, box (-600 -420 0)-(600 0 116)", "assimp 1362 triangles, 17 lines, 140 points: it drops the corners after a negative (hidden-edge) number"},
    {"quarn", kProject, "dxf/issue_2229_R2000_polyface.dxf", "1520 triangles, box (-600 8.13e-06 -0.0004169)-(600 116 420)", "assimp 1362 triangles, 17 lines, 140 points: it drops the corners after a negative (hidden-edge) number"},
    {"dxf_to_Plexo", kProject, "dxf/librecad_Complete-Lib-V_blocks.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/librecad_Complete-Lib-V_blocks.dxf", "224 triangles, box (225 3565 0)-(2848 1.223e+04 0)"},
    {"dxf_to_Plexo", kProject, "dxf/lineTest_AC1006.dxf", "3 triangles, box (-0.5 -0.5 -0.5)-(0.5 0.5 0.5)"},
    {"quarn", kProject, "dxf/lineTest_AC1006.dxf", "3 triangles, box (-0.5 -0.5 -0.5)-(0.5 0.5 0.5)"},
    {"dxf_to_Plexo", kProject, "dxf/openjscad_cube_3dface.dxf", "12 triangles, box (-10 -10 -10)-(10 10 10)"},
    {"quarn", kProject, "dxf/openjscad_cube_3dface.dxf", "12 triangles, box (-10 -10 -10)-(10 10 10)"},
    {"dxf_to_Plexo", kProject, "dxf/points_entities_only.dxf", "refused: Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds polygons only"},
    {"quarn", kProject, "dxf/points_entities_only.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/pyramid-base_R14_polymesh.dxf", "720 triangles, box (-480 -720 0)-(480 720 960)"},
    {"quarn", kProject, "dxf/pyramid-base_R14_polymesh.dxf", "720 triangles, box (-480 -0.002661 -720)-(480 960 720)"},
    {"dxf_to_Plexo", kProject, "dxf/small_r13.dxf", "6 triangles, box (0.008213 -0.01083 0)-(1.242 2.589 0)", "quarn 0: its 3 closed polylines are polygons here"},
    {"quarn", kProject, "dxf/small_r13.dxf", "0 triangles"},
    {"dxf_to_Plexo", kProject, "dxf/wuson_polyface_block.dxf", "3732 triangles, box (-0.46 -0.000566 -1.622)-(0.46 1.515 1.622)"},
    {"quarn", kProject, "dxf/wuson_polyface_block.dxf", "3732 triangles, box (-0.46 -1.622 -1.515)-(0.46 1.622 0.0005644)"},
    {"marlin", kProject, "lwo/ConcavePolygon.lwo", "0 triangles", "one polygon of 66 corners over 64 points: a polygon that repeats a point is a line set (warned)"},
    {"marlin", kProject, "lwo/bluewithcylindrictexz.lwo", "12 triangles, box (-1.2 0 -1.3)-(1.2 2.35 1.25)"},
    {"marlin", kProject, "lwo/sphere_with_mat_gloss_10pc.lwo", "528 triangles, box (-2.15 -2.1 -2.5)-(2.15 2.1 2.6)", "48 triangles and 240 quadrilaterals"},
    {"marlin", kExtra, "lwo/QuickDraw--Laserbeam.lwo", "4844 triangles, box (-0.02007 3.301 0.0788)-(0.02007 3.345 4.517)", "its 2402 polygons fanned"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_cylindrical_x.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_cylindrical_x_scale_222_wrap_21.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_cylindrical_y.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_cylindrical_y_scale_111.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_cylindrical_y_scale_111_wrap_21.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_cylindrical_z.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_planar_x.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_planar_y.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_planar_z.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_planar_z_scale_111.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_spherical_x.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_spherical_x_scale_222_wrap_22.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_spherical_y.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_spherical_z.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_spherical_z_wrap_22.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/MappingModes/earth_uv_cylindrical_y.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/ModoExport_vertNormals.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/Subdivision.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/UglyVertexColors.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/box_2uv_1unused.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/box_2vc_1unused.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/boxuv.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/concave_polygon.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/concave_self_intersecting.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/hierarchy.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/hierarchy_smoothed.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/nonplanar_polygon.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/shader_test/CellShader.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/shader_test/SuperCellShader.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/shader_test/fastFresnel.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/shader_test/realFresnel.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/sphere_with_gradient.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/sphere_with_mat_gloss_10pc.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/transparency.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWO2/uvtest.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"marlin", kAssimp, "LWO/LWOB/sphere_with_mat_gloss_50pc.lwo", "528 triangles, box (-2.15 -2.1 -2.5)-(2.15 2.1 2.6)"},
    {"marlin", kAssimp, "LWS/simple_cube.lwo", "refused: LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
    {"asc_to_Plexo", kProject, "asc/CITY.ASC", "796 triangles, box (-3000 -5050 -3.2e-05)-(4200 300 1433)"},
    {"asc_to_Plexo", kProject, "asc/TESTI.ASC", "9 triangles, box (-254 -287.6 -177.4)-(198.6 -0 196.3)"},
    {"asc_to_Plexo", kProject, "asc/UUSALKU.ASC", "324 triangles, box (-407.9 678.8 -220.3)-(338.5 1554 233.4)"},
    {"flt_to_Plexo", kExtra, "flt/nested_references/master/master.flt", "refused: Sorry, only revision 11 flight files supported!"},
    {"flt_to_Plexo", kExtra, "flt/nested_references/shared/a.flt", "refused: Sorry, only revision 11 flight files supported!"},
    {"flt_to_Plexo", kExtra, "flt/nested_references/shared/b.flt", "refused: Sorry, only revision 11 flight files supported!"},
    {"flt_to_Plexo", kExtra, "flt/nested_references2/db/1/1.flt", "refused: Sorry, only revision 11 flight files supported!"},
    {"flt_to_Plexo", kExtra, "flt/nested_references2/db/1/12/12.flt", "refused: Sorry, only revision 11 flight files supported!"},
    {"flt_to_Plexo", kExtra, "flt/nested_references2/db/1/12/123/123.flt", "refused: Sorry, only revision 11 flight files supported!"},
    {"flt_to_Plexo", kExtra, "flt/nested_references2/db/1/12/123/1234/1234.flt", "refused: Sorry, only revision 11 flight files supported!"},
    {"flt_to_Plexo", kExtra, "flt/switch_v1650.flt", "refused: Sorry, only revision 11 flight files supported!"},
    {"iv_to_Plexo", kProject, "vrml1/castle_cones.wrl", "refused: File holds no face sets or triangle strips: a model holds polygons only (Cube, Cone, Cylinder, Sphere, text, lines and points are not read)"},
    {"lanyard", kProject, "vrml1/castle_cones.wrl", "160 triangles, box (-1 -1 -1)-(16 1 1)"},
    {"kaz_fromvrml", kProject, "vrml1/castle_cones.wrl", "540 triangles", "Inventor 160 without its text: cones tessellated by the world tools"},
    {"iv_to_Plexo", kProject, "vrml1/castle_instancing.wrl", "refused: File holds no face sets or triangle strips: a model holds polygons only (Cube, Cone, Cylinder, Sphere, text, lines and points are not read)"},
    {"lanyard", kProject, "vrml1/castle_instancing.wrl", "600 triangles, box (-1 -1 -1)-(4.2 1 1)"},
    {"kaz_fromvrml", kProject, "vrml1/castle_instancing.wrl", "680 triangles", "Inventor 600: primitives tessellated by the world tools"},
    {"iv_to_Plexo", kProject, "vrml1/castle_materials.wrl", "8 triangles, box (13 -0 -1)-(24 -0 0)", "Inventor 956 without its text: only its face sets become polygons"},
    {"lanyard", kProject, "vrml1/castle_materials.wrl", "956 triangles, box (0 -2 -1)-(32 3 1)"},
    {"kaz_fromvrml", kProject, "vrml1/castle_materials.wrl", "3140 triangles", "Inventor 956 without its text: spheres, cones and cylinders tessellated by the world tools"},
    {"iv_to_Plexo", kProject, "vrml1/castle_non_convex_face.wrl", "8 triangles, box (0 -0 0.15)-(2.85 -0 1.85)", "Inventor 4: the face of 10 corners repeats 4, fanned here"},
    {"lanyard", kProject, "vrml1/castle_non_convex_face.wrl", "4 triangles, box (0 0.15 0)-(2.85 1.85 0)"},
    {"kaz_fromvrml", kProject, "vrml1/castle_non_convex_face.wrl", "8 triangles", "Inventor 4: the face of 10 corners repeats 4, fanned here"},
    {"iv_to_Plexo", kProject, "vrml1/castle_normals.wrl", "8 triangles, box (0 -0 -40)-(50 -0 5)"},
    {"lanyard", kProject, "vrml1/castle_normals.wrl", "8 triangles, box (0 -40 0)-(50 5 0)"},
    {"kaz_fromvrml", kProject, "vrml1/castle_normals.wrl", "8 triangles"},
    {"iv_to_Plexo", kProject, "vrml1/castle_vrml_sample1.wrl", "refused: File holds no face sets or triangle strips: a model holds polygons only (Cube, Cone, Cylinder, Sphere, text, lines and points are not read)"},
    {"lanyard", kProject, "vrml1/castle_vrml_sample1.wrl", "212 triangles, box (-4.129 -2.3 -1.3)-(5.3 2.3 3.3)"},
    {"kaz_fromvrml", kProject, "vrml1/castle_vrml_sample1.wrl", "692 triangles"},
    {"iv_to_Plexo", kProject, "vrml1/dime_Bug01_dxf2vrml.wrl", "refused: File holds no face sets or triangle strips: a model holds polygons only (Cube, Cone, Cylinder, Sphere, text, lines and points are not read)"},
    {"lanyard", kProject, "vrml1/dime_Bug01_dxf2vrml.wrl", "0 triangles"},
    {"kaz_fromvrml", kProject, "vrml1/dime_Bug01_dxf2vrml.wrl", "0 triangles"},
    {"iv_to_Plexo", kProject, "vrml1/dime_Bug04_dxf2vrml.wrl", "refused: File holds no face sets or triangle strips: a model holds polygons only (Cube, Cone, Cylinder, Sphere, text, lines and points are not read)"},
    {"lanyard", kProject, "vrml1/dime_Bug04_dxf2vrml.wrl", "0 triangles"},
    {"kaz_fromvrml", kProject, "vrml1/dime_Bug04_dxf2vrml.wrl", "0 triangles"},
    {"iv_to_Plexo", kExtra, "vrml1/dime_Bug01_dxf2vrml_original.wrl", "refused: File holds no face sets or triangle strips: a model holds polygons only (Cube, Cone, Cylinder, Sphere, text, lines and points are not read)"},
    {"lanyard", kExtra, "vrml1/dime_Bug01_dxf2vrml_original.wrl", "0 triangles"},
    {"kaz_fromvrml", kExtra, "vrml1/dime_Bug01_dxf2vrml_original.wrl", "0 triangles"},
    {"iv_to_Plexo", kAssimp, "WRL/MotionCaptureROM.WRL", "refused: Not an Inventor file: the file is VRML 2.0; only VRML 1.0 is read"},
    {"lanyard", kAssimp, "WRL/MotionCaptureROM.WRL", "refused: the file is VRML 2.0; only VRML 1.0 is read"},
    {"kaz_fromvrml", kAssimp, "WRL/MotionCaptureROM.WRL", "refused: The file is VRML 2.0; only VRML 1.0 is read", "", false},
    {"iv_to_Plexo", kAssimp, "WRL/Wuson.wrl", "refused: Not an Inventor file: the file is VRML 2.0; only VRML 1.0 is read"},
    {"lanyard", kAssimp, "WRL/Wuson.wrl", "refused: the file is VRML 2.0; only VRML 1.0 is read"},
    {"kaz_fromvrml", kAssimp, "WRL/Wuson.wrl", "refused: The file is VRML 2.0; only VRML 1.0 is read", "", false},
    {"imageFormat.yq", kProject, "sgi/hopper.rgb", "128x128 pixels"},
    {"imageFormat.yq", kProject, "sgi/hopper16.rgb", "128x128 pixels"},
    {"imageFormat.yq", kProject, "sgi/kimg_bw.rgb", "32x32 pixels"},
    {"imageFormat.yq", kProject, "sgi/kimg_rgb-gimp-2.8.10-aggressive-rle.rgb", "32x32 pixels"},
    {"imageFormat.yq", kProject, "sgi/kimg_testcard_rgba.rgb", "256x256 pixels"},
    {"imageFormat.yq", kExtra, "sgi/kimg_rgb-gimp-2.8.10-rle.rgb", "32x32 pixels"},
    {"imageFormat.yq", kExtra, "sgi/kimg_rgb-gimp-2.8.10-uncompressed.rgb", "32x32 pixels"},
    {"imageFormat.yq", kProject, "sgi/hopper.bw", "128x128 pixels"},
    {"imageFormat.yq", kProject, "sgi/hopper_rle.sgi", "128x128 pixels"},
    {"imageFormat.yq", kProject, "sgi/malformed_sgi_overrun_expandrow.sgi", "refused: into ppm failed"},
    {"imageFormat.yq", kProject, "sgi/transparent_rgba.sgi", "200x150 pixels"},
    {"imageFormat.yq", kProject, "ras/hopper.ras", "refused: bad ras_type is 3", "RT_FORMAT_RGB (type 3), which the converter does not read"},
    {"imageFormat.yq", kProject, "ras/kimg_rgb-gimp-2.10-1bit.ras", "32x32 pixels"},
    {"imageFormat.yq", kProject, "ras/kimg_rgb-gimp-2.10-gray.ras", "32x32 pixels"},
    {"imageFormat.yq", kProject, "ras/kimg_rgb-gimp-2.10-pal16.ras", "32x32 pixels"},
    {"imageFormat.yq", kProject, "ras/kimg_rgb-gimp-2.8.10-standard.ras", "32x32 pixels"},
    {"imageFormat.yq", kProject, "ras/kimg_rle_24bit.ras", "200x150 pixels", "ImageMagick swaps red and blue; the pixels agree with the reference decode"},
    {"imageFormat.yq", kProject, "ras/kimg_rle_pal8bit.ras", "320x240 pixels"},
    {"imageFormat.yq", kProject, "ras/sunraster_1bit_rle.ras", "640x400 pixels"},
    {"imageFormat.yq", kProject, "gif/dispose_bgnd_anim_89a.gif", "32x32 pixels", "ImageMagick 100x100: the last frame is kept, its position ignored"},
    {"imageFormat.yq", kProject, "gif/hopper_89a.gif", "128x128 pixels"},
    {"imageFormat.yq", kProject, "gif/no_palette_87a.gif", "refused: no colormap present for image", "no colour table: ImageMagick assumes one"},
    {"imageFormat.yq", kProject, "gif/text_mono_87a.gif", "100x30 pixels"},
    {"imageFormat.yq", kProject, "gif/transparent_89a.gif", "200x150 pixels"},
    {"imageFormat.yq", kProject, "tga/200x32_l_bl_rle.tga", "200x32 pixels"},
    {"imageFormat.yq", kProject, "tga/200x32_p_tl_raw.tga", "refused: fromtarga: type is 1, fromtarga only works on type 2, 3, 10 and 11 images only", "colour-mapped Targa (type 1), which the converter does not read"},
    {"imageFormat.yq", kProject, "tga/200x32_rgb_bl_rle.tga", "200x32 pixels"},
    {"imageFormat.yq", kProject, "tga/200x32_rgba_tl_raw.tga", "200x32 pixels"},
    {"imageFormat.yq", kProject, "tga/kimg_colormapped.tga", "refused: fromtarga: type is 9, fromtarga only works on type 2, 3, 10 and 11 images only", "colour-mapped Targa (type 9), which the converter does not read"},
    {"imageFormat.yq", kProject, "tga/kimg_extarea.tga", "131x131 pixels"},
    {"imageFormat.yq", kProject, "tga/kimg_rgb16.tga", "96x96 pixels"},
    {"imageFormat.yq", kProject, "tga/tga_id_field.tga", "100x100 pixels"},
    {"imageFormat.yq", kExtra, "tga/kimg_bw.tga", "32x32 pixels"},
    {"imageFormat.yq", kExtra, "tga/rgba16_2x1.tga", "2x1 pixels"},
    {"imageFormat.yq", kAssimp, "Collada/duckCM.tga", "512x512 pixels"},
    {"imageFormat.yq", kAssimp, "SMD/holygrail.tga", "256x512 pixels"},
    {"imageFormat.yq", kAssimp, "X/bottom.tga", "256x256 pixels"},
    {"imageFormat.yq", kAssimp, "X/top.tga", "256x256 pixels"},
    {"imageFormat.yq", kAssimp, "X/updown.tga", "256x256 pixels"},
    {"imageFormat.yq", kAssimp, "LWO/LWO2/white.bmp", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "MD2/faerie2.bmp", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "MD2/sydney.bmp", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "3DS/CWALL02.jpg", "800x446 pixels"},
    {"imageFormat.yq", kAssimp, "3DS/IMAGE1.jpg", "400x300 pixels"},
    {"imageFormat.yq", kAssimp, "3DS/IMAGE2.jpg", "800x608 pixels"},
    {"imageFormat.yq", kAssimp, "Collada/Collada_Sample.jpg", "1024x1024 pixels"},
    {"imageFormat.yq", kAssimp, "Collada/duck_sample.jpg", "640x480 pixels"},
    {"imageFormat.yq", kAssimp, "Collada/sphere_sample.jpg", "640x480 pixels"},
    {"imageFormat.yq", kAssimp, "IQM/Body.jpg", "1024x1024 pixels"},
    {"imageFormat.yq", kAssimp, "IQM/Head.jpg", "512x512 pixels"},
    {"imageFormat.yq", kAssimp, "IRRMesh/brownground_1-1.jpg", "400x400 pixels"},
    {"imageFormat.yq", kAssimp, "IRRMesh/crackedground_1-6.jpg", "400x400 pixels"},
    {"imageFormat.yq", kAssimp, "LWO/LWO2/MappingModes/earthCylindric.jpg", "2048x1024 pixels"},
    {"imageFormat.yq", kAssimp, "LWO/LWO2/MappingModes/earthSpherical.jpg", "2048x1024 pixels"},
    {"imageFormat.yq", kAssimp, "MS3D/jeep1.jpg", "512x512 pixels"},
    {"imageFormat.yq", kAssimp, "OBJ/SpiderTex.jpg", "249x250 pixels"},
    {"imageFormat.yq", kAssimp, "OBJ/drkwood2.jpg", "768x768 pixels"},
    {"imageFormat.yq", kAssimp, "OBJ/engineflare1.jpg", "128x128 pixels"},
    {"imageFormat.yq", kAssimp, "OBJ/wal67ar_small.jpg", "250x250 pixels"},
    {"imageFormat.yq", kAssimp, "OBJ/wal69ar_small.jpg", "250x250 pixels"},
    {"imageFormat.yq", kAssimp, "Ogre/TheThing/Wrinkles.jpg", "1024x683 pixels"},
    {"imageFormat.yq", kAssimp, "glTF2/ClearCoat-glTF/PlasticWrap_normals.jpg", "1024x1024 pixels"},
    {"imageFormat.yq", kAssimp, "Ogre/TheThing/Reference.JPG", "703x510 pixels"},
    {"imageFormat.yq", kAssimp, "3DS/test.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "Collada/teapots_reference.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "IRRMesh/1.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "LWO/LWO2/boxuv.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "LWO/LWO2/uvtest.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/MappingModes/cylindrical.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/MappingModes/spherical.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_Normal.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_OffsetUV0.5-clampUV.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_OffsetUV0.5-mirrorUV.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_OffsetUV0.5.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_ScaleUV1-2_OffsetUV0-0.9_Rotate-72.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_ScaleUV1-2_OffsetUV0-0.9_Rotate-72_mirrorU.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_ScaleUV10-2_OffsetUV10-mirrorUV.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_ScaleUV2x.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "ReferenceImages/UVTransform/UVTransform_ScaleUV2x_Rotate45.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "SIB/This Way Up.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "SIB/UV Mapping.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF/BoxTextured-glTF-MaterialsCommon/CesiumLogoFlat.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF/CesiumMilkTruck/CesiumMilkTruck.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/BoxTexcoords-glTF/texture.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/BoxTextured-glTF-pbrSpecularGlossiness/CesiumLogoFlat.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/ClearCoat-glTF/ClearCoatLabels.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/ClearCoat-glTF/PartialCoating.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/ClearCoat-glTF/PartialCoating_Alpha.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/ClearCoat-glTF/RibsNormal.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/ClearCoat-glTF/RoughnessStripes.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/textureTransform/Arrow.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/textureTransform/Correct.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/textureTransform/Error.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/textureTransform/NotSupported.png", "refused: not an image file of a known format"},
    {"imageFormat.yq", kAssimp, "glTF2/textureTransform/UV.png", "refused: not an image file of a known format"},
};

const char kAssimpModels[] = "/usr/share/assimp/models";

// The file's path, or empty when its corpus lacks it.
std::string corpusPath(const Row& row) {
  if (row.corpus == kProject) return tvtest::fixturePath(row.file);
  if (row.corpus == kExtra) return tvtest::extraFixturePath(row.file);
  std::string path = std::string(kAssimpModels) + "/" + row.file;
  // Readability is what counts, so a file that exists but cannot be opened by this user is treated
  // as absent too. The empty string is the signal on which the test skips.
  return access(path.c_str(), R_OK) == 0 ? path : std::string();
}

// Without a slash rfind gives npos, and npos + 1 wraps round to 0, so the whole string comes back.
// "obj/spider/spider.obj" gives "spider.obj".
std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Cuts at the last dot, so inner dots stay: "sgi/kimg_rgb-gimp-2.8.10-rle.rgb" gives
// "kimg_rgb-gimp-2.8.10-rle". A name without a dot comes back whole, since npos as a length means
// up to the end. readWith names model files with it, and the test looks for it in error messages.
std::string stem(const std::string& path) {
  std::string name = baseName(path);
  return name.substr(0, name.rfind('.'));
}

// The length test has to come first: with a shorter s the subtraction would wrap to a huge
// position, and compare throws out_of_range for a position past the end.
bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Triangles and the box of their corners, as the table writes them: each
// coordinate with four significant digits (of its six-digit text, as the
// model lister prints it).
struct Geometry {
  // Raised by the callers, not by add: inventorGeometry adds one for each triangle it is handed,
  // modelGeometry adds N - 2 for each polygon. The box grows from corners alone, so the two parts
  // of the text come from separate sums.
  int triangles = 0;
  // False until the first corner arrives. Until then low and high hold nothing to compare with,
  // and text leaves the box out.
  bool any = false;
  SbVec3f low, high;
  // Widens the box to take in p, axis by axis. For the first corner the test of any comes before
  // each comparison, so p becomes both low and high. Since 0 and -0 compare equal, the one that
  // came first stays, and its sign shows in the text.
  void add(const SbVec3f& p) {
    for (int i = 0; i < 3; ++i) {
      if (!any || p[i] < low[i]) low[i] = p[i];
      if (!any || p[i] > high[i]) high[i] = p[i];
    }
    // Set after the loop: set inside it, the second and third coordinates of the first corner
    // would be compared with values not yet filled in.
    any = true;
  }
  // Builds the exact form the table uses, such as "12 triangles, box (-10 -10 -10)-(10 10 10)".
  // With no corner added it stops after the count, which gives "0 triangles" for an output without
  // faces.
  std::string text() const {
    std::string out = std::to_string(triangles) + " triangles";
    if (!any) return out;
    auto corner = [](const SbVec3f& v) {
      std::string words;
      for (int i = 0; i < 3; ++i) {
        char six[32], four[32];
        // Two roundings, because model coordinates arrive as six-digit text while Inventor's
        // arrive as full floats; going through six digits first treats both alike. The detour can
        // show: 1235.4996 becomes "1235.5" and then "1236", where four digits at once would give
        // "1235". Large values take an exponent, so 12230 is written "1.223e+04".
        snprintf(six, sizeof six, "%g", v[i]);
        snprintf(four, sizeof four, "%.4g", strtod(six, nullptr));
        words += std::string(i ? " " : "") + four;
      }
      return "(" + words + ")";
    };
    return out + ", box " + corner(low) + "-" + corner(high);
  }
};

// What Inventor generates for a scene, text left out (its triangles depend
// on the fonts at hand); empty when Inventor cannot read it.
std::string inventorGeometry(const std::string& path) {
  // Inventor has to be initialised before its classes or type ids are used. This runs once for
  // each file measured, and later calls in the same process find the work done.
  SoDB::init();
  SoInput in;
  // TRUE keeps Inventor from reporting a file it cannot find. The empty string returned instead
  // equals no row's result, so the test still fails, in the comparison.
  if (!in.openFile(path.c_str(), TRUE)) return "";
  SoSeparator* root = SoDB::readAll(&in);
  if (!root) return "";
  // A new node starts with a count of zero. Applying an action refs and unrefs the root, so
  // without a reference of our own the scene would be deleted when the traversal ends, and the
  // unref further down would touch freed memory.
  root->ref();
  // Filled through the user-data pointer during apply, as the callbacks have no captures. It must
  // therefore live until apply returns.
  Geometry geometry;
  SoCallbackAction action;
  // PRUNE from a callback that runs before a node makes the action pass over that node, so no
  // triangles are generated for it. The lambda captures nothing and so converts to the plain
  // function pointer Inventor takes; one with captures would not compile here.
  auto prune = [](void*, SoCallbackAction*, const SoNode*) { return SoCallbackAction::PRUNE; };
  action.addPreCallback(SoText3::getClassTypeId(), prune, nullptr);
  action.addPreCallback(SoAsciiText::getClassTypeId(), prune, nullptr);
  // Registered for SoShape, the base of the shape nodes, so cubes, cones, face sets and strips
  // alike end up here, one call for each triangle Inventor makes of them. Curved shapes are
  // counted as Inventor divides them, which is why castle_cones.wrl gives 160 here and 540 by way
  // of kaz_fromvrml.
  action.addTriangleCallback(
      SoShape::getClassTypeId(),
      [](void* data, SoCallbackAction* a, const SoPrimitiveVertex* p, const SoPrimitiveVertex* q,
         const SoPrimitiveVertex* r) {
        Geometry* g = static_cast<Geometry*>(data);
        ++g->triangles;
        for (const SoPrimitiveVertex* v : {p, q, r}) {
          SbVec3f world;
          // Points arrive in the shape's own coordinates; the model matrix at that moment places
          // them in the scene. Without it a shape drawn several times under different transforms
          // would add the same corners to the box each time.
          a->getModelMatrix().multVecMatrix(v->getPoint(), world);
          g->add(world);
        }
      },
      &geometry);
  action.apply(root);
  root->unref();
  return geometry.text();
}

// A model file's triangles (each polygon of N beads fanned into N - 2) and
// the box of its beads.
std::string modelGeometry(const std::string& path) {
  // The model format is not parsed here: the program TV_PLEXODUMP prints the model as text, and
  // the loop below picks two kinds of line out of it.
  tvtest::ProgramRun dump;
  dump.program = TV_PLEXODUMP;
  dump.args = {path};
  tvtest::ProgramResult r = tvtest::run(dump);
  if (r.status != 0) return "";
  std::istringstream lines(r.out);
  Geometry geometry;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, kind;
    if (!(words >> word >> kind)) continue;
    int count;
    float x, y, z;
    // The number is read just when the first two words match, and a line without one adds nothing.
    // A polygon of four beads counts as 2 triangles, so six such faces make the 12 of a cube; one
    // of ten counts as 8, as castle_non_convex_face.wrl shows.
    if (word == "polygon" && kind == "beads" && words >> count) geometry.triangles += count - 2;
    // The box takes in the beads as listed. Six significant digits survive the way into a float
    // and back through %g, so the first rounding in Geometry::text leaves a coordinate printed
    // with six digits as it was.
    if (word == "bead" && kind == "at" && words >> x >> y >> z) geometry.add(SbVec3f(x, y, z));
  }
  return geometry.text();
}

// Triangles of a world text: one "triangle" line each.
int worldTriangles(const std::string& text) {
  int triangles = 0;
  std::istringstream lines(text);
  // rfind with position 0 can match at the start of the line alone, and the comparison adds 1 or
  // 0. A line needs exactly one tab, the word and a space: a line with two tabs is not counted,
  // nor one that goes on as "triangles".
  for (std::string line; std::getline(lines, line);) triangles += line.rfind("\ttriangle ", 0) == 0;
  return triangles;
}

// "WxH pixels" of a PPM file (comments passed over), or empty.
std::string ppmSize(const std::string& text) {
  // text is the whole file, pixels included, but reading stops after the third word of the header.
  // For a file that begins with P6, 128 and 128 the answer is "128x128 pixels".
  std::istringstream in(text);
  std::string magic, width, height;
  // Reads the next word. A word that begins with # opens a comment: the rest of that line is
  // dropped and the next word tried, so a comment may stand before any of the three. False means
  // the text ran out.
  auto word = [&](std::string& into) {
    while (in >> into && into[0] == '#') in.ignore(1 << 20, '\n');
    return bool(in);
  };
  // The || chain reads in file order and stops at the first failure. Binary PPM (P6) is the one
  // form accepted; for another magic word, or an empty or cut-off header, the result is empty and
  // matches no row.
  if (!word(magic) || magic != "P6" || !word(width) || !word(height)) return "";
  return width + "x" + height + " pixels";
}

// What one run of a reader came to. A refusal leaves converted false and result empty. If
// converted is true and result is still empty, the reader reported success but its output could
// not be measured, and the test fails on the comparison.
struct Outcome {
  bool converted = false;
  std::string result;  // as Row::result, for a conversion
  // Kept for refusals and conversions alike: the test searches it for the expected reason, and
  // prints it when a conversion that should have worked did not. Standard output is not kept, so a
  // reason printed there would not be found.
  std::string err;
};

// Runs the row's reader on `path` in a scratch folder of its own.
Outcome readWith(const Row& row, const std::string& path, tvtest::ScratchDir& dir) {
  const std::string reader = row.reader;
  tvtest::ProgramRun run;
  // The staged bin folder comes first, so a program the reader starts by name is taken from the
  // tree under test before a system one of the same name. HOME and TMPDIR point into the scratch
  // folder, so files written there go when dir is destroyed.
  run.env = {{"PATH", tvtest::stagePath("bin") + ":/usr/bin:/bin"}, {"HOME", dir.path()}, {"TMPDIR", dir.path()}};
  run.cwd = dir.path();
  run.timeoutSeconds = 240;
  Outcome o;
  auto triangles = [](int n) { return std::to_string(n) + " triangles"; };
  // These converters write a .plexo model, measured with the dump program. They leave by their own
  // return, because the code after the chain would run the program a second time and look for its
  // output in out.iv.
  if (endsWith(reader, "_to_Plexo")) {
    // The converter names its model after the source, beside it.
    std::string extension = reader.substr(0, reader.find('_'));
    // The copy gets the converter's own extension, whatever the corpus calls the file:
    // castle_cones.wrl becomes castle_cones.iv for iv_to_Plexo, and CITY.ASC becomes CITY.asc for
    // asc_to_Plexo. Copying also keeps the new model out of the corpus folder.
    std::string source = dir.file(stem(path) + "." + extension);
    tvtest::writeFile(source, tvtest::readFile(path));
    run.program = tvtest::stagePath("plexo/converters/to_Plexo/" + reader);
    // The bare name works because the scratch folder is the current one, and it is what the
    // message shows, as in "malformed.obj:23: Bad file".
    run.args = {baseName(source)};
    tvtest::ProgramResult r = tvtest::run(run);
    o.err = r.err;
    std::string model = dir.file(stem(path) + ".plexo");
    // Both are asked for: an exit status of 0 without a model file counts as a refusal, and so
    // does a model left behind by a run that failed. The error text has been stored already, so
    // either way the test can search it.
    o.converted = r.status == 0 && tvtest::fileExists(model);
    if (o.converted) o.result = modelGeometry(model);
    return o;
  }
  if (reader == "quarn" || reader == "marlin") {
    // Through the modeller's import translator of the format.
    std::string format = reader == "quarn" ? "DXF.dxf" : "LightWave.lwo";
    // format serves as folder and as file name, so quarn runs
    // subsystems/translatorsIn/DXF.dxf/DXF.dxf.trn and marlin the same under LightWave.lwo.
    run.program = tvtest::stagePath("subsystems/translatorsIn/" + format + "/" + format + ".trn");
    run.args = {"-o", dir.file("out.iv"), path};
  } else if (reader == "lanyard") {
    run.program = tvtest::stagePath("bin/lanyard");
    // Takes source and target by position, with no -o. The target is out.iv as for quarn and
    // marlin, so all three are measured by inventorGeometry.
    run.args = {path, dir.file("out.iv")};
  } else if (reader == "kaz_fromvrml") {
    run.program = tvtest::stagePath("bin/kaz_fromvrml");
    run.args = {"base"};
    // The scene goes in on standard input and the world text comes back on standard output. The
    // program is not told the source's name this way, which is why its refusal rows set namesFile
    // to false.
    run.input = tvtest::readFile(path);
  } else if (reader == "objtokaz") {
    // With the material libraries beside it, as the file names them.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Looks in the source's own folder, not below it, and takes names ending in .mtl exactly. A
    // library under another extension is not brought along: the row for cube_mtllib_after_g.obj
    // expects the message about its .mat file. copy_file refuses to overwrite, which is no
    // hindrance in a scratch folder that starts empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".mtl")
        std::filesystem::copy_file(entry.path(), dir.file(entry.path().filename().string()));
    tvtest::writeFile(dir.file(baseName(path)), tvtest::readFile(path));
    run.program = tvtest::stagePath("bin/objtokaz");
    run.args = {baseName(path), "out.3d"};
  } else if (reader == "imageFormat.yq") {
    run.program = tvtest::stagePath("bin/imageFormat.yq");
    run.args = {path, "ppm", dir.file("out.ppm"), "FALSE"};
  } else {
    // ADD_FAILURE marks the test failed and lets the function go on to return a value; FAIL would
    // not compile here, since it returns nothing from a function that owes an Outcome. The mark
    // stands even for a refusal row, whose converted is false as expected.
    ADD_FAILURE() << "no such reader: " << reader;
    return o;
  }
  tvtest::ProgramResult r = tvtest::run(run);
  o.err = r.err;
  // Here the exit status alone decides. Absent output shows up later: readFile gives empty text
  // for a file it cannot open, which counts as 0 triangles for objtokaz and as no size for
  // imageFormat.yq, and no row of theirs expects either.
  o.converted = r.status == 0;
  if (!o.converted) return o;
  // Each reader's result is taken from where it was told to write. The last branch covers quarn,
  // marlin and lanyard; a new reader with another output format needs its own test before it, or
  // its output would be looked for in out.iv.
  if (reader == "kaz_fromvrml")
    o.result = triangles(worldTriangles(r.out));
  else if (reader == "objtokaz")
    o.result = triangles(worldTriangles(tvtest::readFile(dir.file("out.3d"))));
  else if (reader == "imageFormat.yq")
    o.result = ppmSize(tvtest::readFile(dir.file("out.ppm")));
  else
    o.result = inventorGeometry(dir.file("out.iv"));
  return o;
}

// Shown in test names and failures.
void PrintTo(const Row& row, std::ostream* os) { *os << row.reader << " " << row.file; }

class ReaderCorpus : public ::testing::TestWithParam<Row> {};

// Runs once for each row: finds the file, skips if there is none, lets readWith do the conversion
// in a fresh folder, then judges a refusal by its message or a conversion by its measured result.
TEST_P(ReaderCorpus, ConvertsOrSaysWhy) {
  const Row& row = GetParam();
  std::string path = corpusPath(row);
  // GTEST_SKIP returns from the test, so the second message needs no else and nothing below runs
  // without a file. The message tells how to get the file: a package for kAssimp, an environment
  // variable otherwise.
  if (path.empty()) {
    if (row.corpus == kAssimp) GTEST_SKIP() << row.file << " not found: install assimp-testmodels";
    GTEST_SKIP() << "optional file " << row.file << " not found: set TV_EXTRA_FIXTURES";
  }
  // The trace stays in force to the end of the test and goes with each failure below, with the
  // full path and, if the row has one, the peer remark in brackets. *row.peer is the first
  // character, zero for an empty string.
  SCOPED_TRACE(std::string(row.reader) + " " + path + (*row.peer ? std::string(" (") + row.peer + ")" : ""));
  // Made for this one row and removed when the test returns, so names such as out.iv that several
  // readers use do not meet. readWith measures the output before it returns, while the folder is
  // still there.
  tvtest::ScratchDir dir;
  Outcome o = readWith(row, path, dir);
  const std::string refused = "refused: ";
  if (std::string(row.result).rfind(refused, 0) == 0) {
    EXPECT_FALSE(o.converted) << o.result;
    // row.result is a char pointer, so adding the 9 characters of "refused: " moves it to the
    // reason: "refused: File empty" becomes "File empty". The reason may stand anywhere in the
    // error output, so a program name or path around it does no harm. The file's name is a
    // separate check; it is looked for with its dot but without the extension, so castle_cones.iv
    // passes for castle_cones.wrl.
    EXPECT_NE(o.err.find(row.result + refused.size()), std::string::npos) << o.err;
    // (A model converter is given the file under its own extension.)
    if (row.namesFile) EXPECT_NE(o.err.find(stem(path) + "."), std::string::npos) << o.err;
  } else {
    // ASSERT ends the test here: without a conversion the result is empty, and comparing it would
    // add a second failure that says nothing. The reader's error text is shown instead.
    ASSERT_TRUE(o.converted) << o.err;
    // Compared as text, character for character. One triangle more, or a corner that moves in its
    // fourth digit, fails the row; a smaller shift does not, unless it crosses a rounding limit.
    EXPECT_EQ(o.result, row.result);
  }
}

// Test names from the reader and the file: letters and digits only.
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  // For the first row this ends up as "obj_to_Plexo_obj_box_UTF16BE_obj". The reader has to be in
  // it, since many files appear under more than one reader and the file alone would repeat.
  std::string name = std::string(info.param.reader) + "_" + info.param.file;
  // c is a reference, so the name is changed in place. The cast matters for characters beyond
  // ASCII: char may be signed, and isalnum is undefined for negative values other than EOF.
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Makes one test of each row, so a new row in kRows for a known reader needs no further code. The
// full name is Files/ReaderCorpus.ConvertsOrSaysWhy/ and then rowName's text, so a filter such as
// *objtokaz* runs one reader's rows.
INSTANTIATE_TEST_SUITE_P(Files, ReaderCorpus, ::testing::ValuesIn(kRows), rowName);

}  // namespace
