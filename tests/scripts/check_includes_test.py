#!/usr/bin/env python3
"""scripts/check-includes over small trees written here: a tree that keeps every rule passes, and a
breach of each rule, added to that tree, is reported on its own line with its file, line and rule."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# Includes every rule allows: (source, include as written).
CLEAN = [
    ("app/foundation/DataPages.cpp", '"app/foundation/DataPages.h"'),
    ("app/foundation/DataPages.cpp", "<QString>"),
    ("app/shell/frmMain.cpp", '"app/foundation/DataPages.h"'),
    ("app/shell/frmMain.cpp", '"platform/dispatch/Dispatch.h"'),
    ("app/entry/frmHole.cpp", '"app/pagekit/ProjectTree.h"'),
    ("app/entry/frmHole.cpp", '"app/pagekit/PageHost.h"'),
    ("app/entry/frmHole.cpp", '"app/foundation/DataPages.h"'),
    ("app/entry/frmHole.cpp", '"app/entry/frmHole.h"'),
    ("app/entry/frmHoleMap.cpp", '"app/entry/frmHole.h"'),
    ("app/labtests/soil/frmSoilTest.cpp", '"app/labtests/LabPageSteps.h"'),
    ("app/labtests/rock/frmRockTest.cpp", '"app/labtests/LabPageSteps.h"'),
    ("app/labtests/LabPageSteps.cpp", '"app/pagekit/PageOrder.h"'),
    ("app/pagekit/PageOrder.cpp", '"app/foundation/DataPages.h"'),
    ("app/pagekit/PageOrder.cpp", '"app/pagekit/PageHost.h"'),
    ("app/shell/frmMain.cpp", '"app/pagekit/PageHost.h"'),
    # The metadata editor stands over the shell, whose frame hosts it.
    ("app/metadata/MetaEditor.cpp", '"app/shell/MetaWindow.h"'),
    ("app/metadata/identification/frmIdent.cpp", '"app/metadata/MetaEditor.h"'),
    ("maplib/io/WholeFile.cpp", '"maplib/io/ByteView.h"'),
    ("maplib/io/WholeFile.cpp", "<vector>"),
    ("maplib/codecs/gif/Gif.cpp", '"maplib/io/ByteView.h"'),
    ("maplib/core/CGeoViewPort.cpp", '"maplib/codecs/dib/CDibitmap.h"'),
    ("maplib/core/CGeoViewPort.cpp", "<QImage>"),
    ("maplib/formats/shape/CGeoXShapeFile.cpp", '"maplib/core/CGeoViewPort.h"'),
    ("maplib/formats/shape/CGeoXShapeFile.cpp", '"maplib/formats/shape/CDBFFile.h"'),
    ("maplib/ui/memos/Memo.cpp", '"maplib/formats/shape/CGeoXShapeFile.h"'),
    ("platform/grid/SpreadGrid.cpp", '"platform/vb/KeyCodes.h"'),
    ("platform/forms/Form.cpp", '"platform/vb/KeyCodes.h"'),
    ("mapcontrol/Vantor.cpp", '"maplib/core/CGeoViewPort.h"'),
    ("outside/kessik/Kessik.cpp", '"platform/fs/AtomicFile.h"'),
    # One module including another that does not include it back; a split file including its own header.
    ("app/shell/MainMDI.h", "<QMainWindow>"),
    ("app/shell/MainMDI.cpp", '"app/shell/MainMDI.h"'),
    ("app/shell/MainMDI.cpp", '"app/shell/MainInfo.h"'),
    ("app/shell/MainInfo.h", '"app/shell/PageOrder.h"'),
    ("app/shell/MainInfo.cpp", '"app/shell/MainInfo.h"'),
    ("app/shell/MainInfoMap.cpp", '"app/shell/MainInfo.h"'),
    ("app/shell/PageOrder.h", "<QString>"),
    ("app/shell/PageOrder.cpp", '"app/shell/PageOrder.h"'),
    # The monkey: split files of its Monkey module, and its checks over a module of what a window shows.
    ("monkey/Monkey.h", "<QObject>"),
    ("monkey/Monkey.cpp", '"monkey/Monkey.h"'),
    ("monkey/MonkeySteering.cpp", '"monkey/Monkey.h"'),
    ("monkey/MonkeySteering.cpp", '"monkey/UserReach.h"'),
    ("monkey/UserReach.h", "<QList>"),
    ("monkey/ShownValues.h", "<QMap>"),
    ("monkey/ColumnChecks.h", '"monkey/ShownValues.h"'),
    ("monkey/ValueChecks.h", '"monkey/ShownValues.h"'),
    ("monkey/ValueChecks.cpp", '"monkey/ColumnChecks.h"'),
    # Headers named beside the including file, or from the root between angle brackets.
    ("app/entry/frmSelectClass.h", "<QString>"),
    ("app/entry/frmSelectClass.cpp", '"frmSelectClass.h"'),
    ("app/shell/MainMDI.cpp", "<app/shell/PageOrder.h>"),
    ("outside/lithmere/LithmerePlugin.cpp", '"LithmerePlugin.moc"'),
    # The tools above the program: the monkey, the benchmarks and the fuzz targets.
    ("monkey/Monkey.h", '"Coverage.h"'),
    ("monkey/Monkey.cpp", '"Monkey.h"'),
    ("monkey/Coverage.h", "<QString>"),
    ("monkey/Coverage.cpp", '"Coverage.h"'),
    ("monkey/Coverage.cpp", '"app/shell/MainInfo.h"'),
    ("bench/support/BenchRun.h", "<benchmark/benchmark.h>"),
    ("bench/shapefile/ShapeReadBench.cpp", '"bench/support/BenchRun.h"'),
    ("bench/shapefile/ShapeReadBench.cpp", '"../support/BenchRun.h"'),
    ("fuzz/FuzzInput.h", "<cstddef>"),
    ("fuzz/ShapeFile.cpp", '"FuzzInput.h"'),
    ("fuzz/ShapeFile.cpp", '"maplib/formats/shape/CGeoXShapeFile.h"'),
]

# One breach of each rule: (source, include as written, the rule's words in the report).
BREACHES = [
    ("platform/fs/Files.cpp", '"app/foundation/ErrorLog.h"', "a library includes from app/"),
    ("outside/kessik/Kessik.cpp", '"app/foundation/ErrorLog.h"', "a library includes from app/"),
    ("projection/Meridex.cpp", '"app/shell/frmMain.h"', "a library includes from app/"),
    ("maplib/core/CGeoMap.cpp", '"app/foundation/modGlobal.h"', "a library includes from app/"),
    ("mapcontrol/Vantor.cpp", '"app/entry/frmHole.h"', "a library includes from app/"),
    ("app/shell/frmMap.cpp", '"mapcontrol/Vantor.h"', "app/ includes the map control"),
    ("app/foundation/PageOrder.cpp", '"app/shell/ProjectTree.h"', "the foundation includes a layer above it"),
    ("app/foundation/PageOrder.cpp", '"app/labtests/soil/frmSoilTest.h"', "the foundation includes a layer above it"),
    ("app/foundation/DataPages.cpp", '"app/pagekit/PageHost.h"', "the foundation includes a layer above it"),
    ("app/foundation/DataPages.cpp", '"app/labtests/LabPageSteps.h"', "the foundation includes a layer above it"),
    ("app/pagekit/PageOrder.cpp", '"app/shell/MainInfo.h"', "the page kit includes a layer above it"),
    ("app/pagekit/PageOrder.cpp", '"app/entry/frmHole.h"', "the page kit includes a layer above it"),
    ("app/shell/frmMain.cpp", '"app/metadata/MetaEditor.h"', "the shell includes a page folder"),
    ("app/shell/frmMain.cpp", '"app/labtests/LabPageSteps.h"', "the shell includes a page folder"),
    ("app/entry/frmHole.cpp", '"app/shell/MainInfo.h"', "a data page folder includes the shell"),
    ("app/fieldtests/frmLabInfo.cpp", '"app/shell/ProjectTree.h"', "a data page folder includes the shell"),
    ("app/labtests/LabPageSteps.cpp", '"app/shell/PageOrder.h"', "a data page folder includes the shell"),
    ("app/labtests/soil/frmSoilTest.cpp", '"app/shell/MainMDI.h"', "a data page folder includes the shell"),
    ("app/entry/frmHole.cpp", '"app/fieldtests/frmSpt.h"', "a page folder includes another page folder"),
    ("app/labtests/soil/frmSoilTest.cpp", '"app/labtests/rock/frmRockTest.h"', "a page folder includes another page folder"),
    ("app/entry/frmLayerInfo.cpp", '"app/entry/frmSelectClass.h"', "a page includes another page's header"),
    ("app/entry/frmSelectClass.h", '"app/entry/frmLayerInfo.h"', "a page includes another page's header"),
    ("maplib/io/WholeFile.cpp", '"maplib/codecs/Diagnostics.h"', "a maplib layer includes a layer above it"),
    ("maplib/codecs/gif/Gif.cpp", '"maplib/core/CGeoViewPort.h"', "a maplib layer includes a layer above it"),
    ("maplib/core/CGeoMap.cpp", '"maplib/formats/shape/CGeoXShapeFile.h"', "a maplib layer includes a layer above it"),
    ("maplib/formats/dxf/CDxf.cpp", '"maplib/ui/memos/Memo.h"', "a maplib layer includes a layer above it"),
    ("maplib/io/WholeFile.cpp", "<QFile>", "maplib/io includes Qt"),
    ("maplib/formats/dxf/CDxf.cpp", '"maplib/formats/shape/CDBFFile.h"', "a map format includes another format"),
    ("platform/grid/SpreadGrid.cpp", '"platform/forms/Form.h"', "platform/grid includes platform/forms"),
    # The same rules over includes written beside the including file or between angle brackets.
    ("platform/fs/Files.cpp", '"../../app/foundation/ErrorLog.h"', "a library includes from app/"),
    ("platform/grid/SpreadGrid.cpp", "<platform/forms/Form.h>", "platform/grid includes platform/forms"),
    ("maplib/formats/dxf/CDxf.cpp", '"../shape/CDBFFile.h"', "a map format includes another format"),
    ("app/entry/frmLayerInfo.cpp", '"frmSelectClass.h"', "a page includes another page's header"),
    ("app/labtests/rock/frmRockTest.cpp", '"../../shell/MainInfo.h"', "a data page folder includes the shell"),
]

# Planted loops of modules, each added to the clean tree: (includes, the source and include the loop is
# reported at, the chain of modules reported).
LOOPS = [
    # Each module's source includes the other's header.
    ([("app/shell/ProjectTree.h", "<QString>"), ("app/shell/ProjectTree.cpp", '"app/shell/MainInfo.h"'),
      ("app/shell/MainInfo.cpp", '"app/shell/ProjectTree.h"')],
     ("app/shell/MainInfo.cpp", '"app/shell/ProjectTree.h"'),
     ["app/shell/MainInfo", "app/shell/ProjectTree", "app/shell/MainInfo"]),
    # A header includes the other's header, whose source includes it back.
    ([("app/shell/TreeNodeStates.h", '"app/shell/MainMDI.h"'),
      ("app/shell/MainMDI.cpp", '"app/shell/TreeNodeStates.h"')],
     ("app/shell/MainMDI.cpp", '"app/shell/TreeNodeStates.h"'),
     ["app/shell/MainMDI", "app/shell/TreeNodeStates", "app/shell/MainMDI"]),
    # A split file of a module (MainInfoMap.cpp of MainInfo) counts as that module.
    ([("app/shell/ProjectTree.h", "<QString>"), ("app/shell/ProjectTree.cpp", '"app/shell/MainInfo.h"'),
      ("app/shell/MainInfoMap.cpp", '"app/shell/ProjectTree.h"')],
     ("app/shell/MainInfoMap.cpp", '"app/shell/ProjectTree.h"'),
     ["app/shell/MainInfo", "app/shell/ProjectTree", "app/shell/MainInfo"]),
    # A loop of two page files of one folder.
    ([("app/entry/EntryPages.h", "<QString>"), ("app/entry/EntryPages.cpp", '"app/entry/DistrictLookups.h"'),
      ("app/entry/DistrictLookups.h", "<QString>"), ("app/entry/DistrictLookups.cpp", '"app/entry/EntryPages.h"')],
     ("app/entry/DistrictLookups.cpp", '"app/entry/EntryPages.h"'),
     ["app/entry/DistrictLookups", "app/entry/EntryPages", "app/entry/DistrictLookups"]),
    # A loop of three app/ modules, no two of which include each other.
    ([("app/shell/ProjectTree.h", "<QString>"), ("app/shell/ProjectTree.cpp", '"app/shell/TreeNodeStates.h"'),
      ("app/shell/TreeNodeStates.h", "<QString>"), ("app/shell/TreeNodeStates.cpp", '"app/shell/MainInfo.h"'),
      ("app/shell/MainInfo.cpp", '"app/shell/ProjectTree.h"')],
     ("app/shell/MainInfo.cpp", '"app/shell/ProjectTree.h"'),
     ["app/shell/MainInfo", "app/shell/ProjectTree", "app/shell/TreeNodeStates", "app/shell/MainInfo"]),
    # A loop of three modules of a library, across its folders.
    ([("maplib/ui/tools/CGeoTessalyTool.h", "<QString>"),
      ("maplib/ui/tools/CGeoTessalyTool.cpp", '"maplib/ui/memos/AnnoEditors.h"'),
      ("maplib/ui/memos/AnnoEditors.h", "<QString>"),
      ("maplib/ui/memos/AnnoEditors.cpp", '"maplib/ui/pickers/CBitmapPicker.h"'),
      ("maplib/ui/pickers/CBitmapPicker.h", "<QString>"),
      ("maplib/ui/pickers/CBitmapPicker.cpp", '"maplib/ui/tools/CGeoTessalyTool.h"')],
     ("maplib/ui/memos/AnnoEditors.cpp", '"maplib/ui/pickers/CBitmapPicker.h"'),
     ["maplib/ui/memos/AnnoEditors", "maplib/ui/pickers/CBitmapPicker", "maplib/ui/tools/CGeoTessalyTool",
      "maplib/ui/memos/AnnoEditors"]),
    # A loop of two modules of a library's lowest layer, a header including the other's header.
    ([("maplib/io/RecordFile.h", '"maplib/io/WholeFile.h"'), ("maplib/io/WholeFile.h", "<vector>"),
      ("maplib/io/WholeFile.cpp", '"maplib/io/RecordFile.h"')],
     ("maplib/io/RecordFile.h", '"maplib/io/WholeFile.h"'),
     ["maplib/io/RecordFile", "maplib/io/WholeFile", "maplib/io/RecordFile"]),
    # A loop of three in platform/, one step through a header.
    ([("platform/db/Connection.h", '"platform/db/Recordset.h"'), ("platform/db/Recordset.h", "<QString>"),
      ("platform/db/Recordset.cpp", '"platform/db/Value.h"'),
      ("platform/db/Value.h", "<QString>"), ("platform/db/Value.cpp", '"platform/db/Connection.h"')],
     ("platform/db/Connection.h", '"platform/db/Recordset.h"'),
     ["platform/db/Connection", "platform/db/Recordset", "platform/db/Value", "platform/db/Connection"]),
    # The monkey's modules too: the column checks' header includes the value checks', whose source includes
    # it back.
    ([("monkey/ColumnChecks.h", '"monkey/ValueChecks.h"')],
     ("monkey/ColumnChecks.h", '"monkey/ValueChecks.h"'),
     ["monkey/ColumnChecks", "monkey/ValueChecks", "monkey/ColumnChecks"]),
]


def include_as(form, source, header):
    """The include of `header` (relative to the root) in `source`, written in the given form."""
    if form == "quoted":
        return f'"{header}"'
    if form == "angle":
        return f"<{header}>"
    return '"' + os.path.relpath(header, os.path.dirname(source)) + '"'


# Longer loops, each closed by every form of include, over the libraries and the tools above the
# program: (the modules of the loop in its order, the form of the include that closes it). Each module
# is a header and its source; each source includes the next module's header, the last the first's.
LONG_LOOPS = [(modules, form) for modules in (
    ["platform/fs/AtomicFile", "platform/fs/Files", "platform/db/Connection", "platform/db/Value"],
    ["fuzz/FuzzInput", "fuzz/FuzzCanvas", "bench/support/BenchRun", "monkey/ActionLog", "monkey/Coverage",
     "fuzz/FuzzDiagnostics"],
) for form in ("quoted", "angle", "beside")]


def long_loop(modules, form):
    """The includes of the loop, and where and as what it is reported: at its first module by name,
    with the chain of its modules from there."""
    includes = []
    for k, module in enumerate(modules):
        following = modules[(k + 1) % len(modules)]
        closing = k == len(modules) - 1
        includes += [(module + ".h", "<QString>"), (module + ".cpp", include_as("quoted", module + ".cpp", module + ".h")),
                     (module + ".cpp", include_as(form if closing else "quoted", module + ".cpp", following + ".h"))]
    first = modules.index(min(modules))
    chain = modules[first:] + modules[:first + 1]
    return includes, (chain[0] + ".cpp", includes[3 * first + 2][1]), chain


def write_tree(root, includes):
    """Writes each source with its includes, in the order given, one a line after a comment line."""
    by_file = {}
    for source, included in includes:
        by_file.setdefault(source, []).append(included)
    for source, lines in by_file.items():
        path = os.path.join(root, source)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write("// a source of the test tree\n")
            for included in lines:
                out.write(f"#include {included}\n")


def check(root):
    run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True, timeout=120)
    return run.returncode, [line for line in run.stdout.splitlines() if line]


class CheckIncludesTest(unittest.TestCase):
    def test_a_tree_that_keeps_every_rule_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            code, report = check(root)
            self.assertEqual(report, [])
            self.assertEqual(code, 0)

    def test_each_breach_is_reported_with_its_place_and_rule(self):
        for source, included, rule in BREACHES:
            with self.subTest(source=source, included=included):
                with tempfile.TemporaryDirectory() as root:
                    write_tree(root, CLEAN + [(source, included)])
                    code, report = check(root)
                    self.assertEqual(code, 1)
                    bare = included.strip('"<>')
                    # The breach is the last include of its file: the line after the clean ones.
                    line = 1 + sum(1 for s, _ in CLEAN if s == source) + 1
                    self.assertEqual(len(report), 1, report)
                    self.assertTrue(report[0].startswith(f"{source}:{line}: {rule}"), report[0])
                    self.assertTrue(report[0].endswith(f": {bare}"), report[0])

    def test_every_breach_of_one_tree_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN + [(s, i) for s, i, _ in BREACHES])
            code, report = check(root)
            self.assertEqual(code, 1)
            self.assertEqual(len(report), len(BREACHES), "\n".join(report))
            for source, included, rule in BREACHES:
                bare = included.strip('"<>')
                self.assertTrue(any(r.startswith(source + ":") and rule in r and r.endswith(": " + bare) for r in report),
                                f"{source} → {included} not reported as: {rule}")

    def test_a_loop_of_modules_of_any_length_is_reported_once_as_its_chain(self):
        for includes, (source, included), chain in LOOPS + [long_loop(m, f) for m, f in LONG_LOOPS]:
            with self.subTest(source=source, included=included, modules=len(chain) - 1):
                with tempfile.TemporaryDirectory() as root:
                    write_tree(root, CLEAN + includes)
                    code, report = check(root)
                    self.assertEqual(code, 1)
                    self.assertEqual(len(report), 1, report)
                    line = 1 + [i for s, i in CLEAN + includes if s == source].index(included) + 1
                    self.assertTrue(report[0].startswith(
                        f"{source}:{line}: modules include one another in a loop ({' → '.join(chain)}; "), report[0])
                    self.assertTrue(report[0].endswith(": " + included.strip('"<>')), report[0])

    def test_a_chain_that_does_not_close_passes(self):
        # The loop of three above without its closing include; the loop of four closed by a name between
        # angle brackets that is found beside the including file only, as the compiler does not look
        # there for it (a system header of that name, not the project's).
        four, _, _ = long_loop(*LONG_LOOPS[0])
        for includes in ([("app/shell/ProjectTree.h", "<QString>"),
                          ("app/shell/ProjectTree.cpp", '"app/shell/TreeNodeStates.h"'),
                          ("app/shell/TreeNodeStates.h", "<QString>"),
                          ("app/shell/TreeNodeStates.cpp", '"app/shell/PageOrder.h"'),
                          ("app/shell/MainInfo.cpp", '"app/shell/ProjectTree.h"')],
                         four[:-1] + [("platform/db/Value.cpp", "<AtomicFile.h>")]):
            with self.subTest(includes=includes[-1]):
                with tempfile.TemporaryDirectory() as root:
                    write_tree(root, CLEAN + includes)
                    code, report = check(root)
                    self.assertEqual(report, [])
                    self.assertEqual(code, 0)

    def test_two_loops_are_two_reports(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN + LOOPS[4][0] + LOOPS[5][0])
            code, report = check(root)
            self.assertEqual(code, 1)
            self.assertEqual(len(report), 2, report)

    def test_a_missing_tree_is_an_error_not_a_pass(self):
        with tempfile.TemporaryDirectory() as root:
            code, _ = check(os.path.join(root, "absent"))
            self.assertNotEqual(code, 0)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../scripts/check-includes")
    unittest.main()
