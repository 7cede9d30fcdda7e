"""The shipped installer, read as an image: it names only KnownDLLs in its import table (any other
DLL would be looked for beside it first, in Downloads or the temporary folder), its load
configuration has Windows resolve its imports from System32 only, and it keeps the defences that
the build gives it: ASLR over the whole 64-bit range, no execution of data, and a stack canary
checked on return."""
import os
import sys
import unittest
from pathlib import Path

from tests.build.pe_image import DYNAMIC_BASE, HIGH_ENTROPY_VA, KNOWN_DLLS, LOAD_LIBRARY_SEARCH_SYSTEM32, NX_COMPAT, PeImage

REPO = Path(__file__).resolve().parents[2]
OUT = Path(os.environ.get("GLOAMRIFT_OUT_DIR", REPO / "out"))
SETUP_EXE = OUT / "Gloamrift-Setup.exe"
# A DLL that the linker wrote, checksum included, and nothing changed afterwards.
LINKER_WRITTEN = OUT / "tools" / "dll_marker.dll"
sys.path.insert(0, str(REPO / "tools/build"))
from load_config import pe_checksum  # noqa: E402

# core/win32/stack_guard.cpp's __stack_chk_fail: __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE), that is
# "mov ecx, 2" (or "mov rcx, 2") and "int 0x29".
STACK_COOKIE_FAIL_FAST = (b"\xb9\x02\x00\x00\x00\xcd\x29", b"\x48\xc7\xc1\x02\x00\x00\x00\xcd\x29")
# A protected build checks the canary in hundreds of functions; an unprotected one in none.
MINIMUM_CANARY_CHECKS = 100


def stack_cookie_checks(image):
    """How many call sites in the code end in the stack-cookie fail-fast."""
    return sum(count for target, count in image.direct_call_targets().items()
               if any(sequence in image.code_at(target, 16) for sequence in STACK_COOKIE_FAIL_FAST))


@unittest.skipUnless(SETUP_EXE.exists(), f"{SETUP_EXE} is not built")
class InstallerImageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.image = PeImage(SETUP_EXE.read_bytes())

    def test_imports_known_dlls_only(self):
        imported = {name.lower() for name in self.image.imports()}
        self.assertIn("kernel32.dll", imported)  # the table was read at all
        self.assertEqual(imported - KNOWN_DLLS, set(), "imported DLLs that Windows would look for beside the .exe")

    def test_resolves_its_imports_from_system32_only(self):
        self.assertEqual(self.image.dependent_load_flags(), LOAD_LIBRARY_SEARCH_SYSTEM32,
                         "the load configuration does not restrict the import search to System32")

    def test_checksum_matches_the_image(self):
        # Set again after the load configuration was pointed at: the header states the image as shipped.
        self.assertEqual(self.image.checksum, pe_checksum(self.image.data, self.image.checksum_offset))

    @unittest.skipUnless(LINKER_WRITTEN.exists(), f"{LINKER_WRITTEN} is not built")
    def test_checksum_is_computed_as_the_linker_computes_it(self):
        image = PeImage(LINKER_WRITTEN.read_bytes())
        self.assertNotEqual(image.checksum, 0)
        self.assertEqual(pe_checksum(image.data, image.checksum_offset), image.checksum)

    def test_keeps_aslr_high_entropy_aslr_and_nx(self):
        for flag, name in ((DYNAMIC_BASE, "DYNAMIC_BASE"), (HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA"),
                           (NX_COMPAT, "NX_COMPAT")):
            with self.subTest(flag=name):
                self.assertTrue(self.image.dll_characteristics & flag, f"{name} is missing")
        # Without relocations the loader cannot move the image, whatever the flag says.
        self.assertTrue(self.image.has_relocations(), "no base relocations: the image cannot be moved")

    def test_checks_a_stack_canary(self):
        checks = stack_cookie_checks(self.image)
        self.assertGreaterEqual(checks, MINIMUM_CANARY_CHECKS, f"{checks} calls to the stack-cookie fail-fast")

    def test_leaves_the_canary_to_its_own_seed(self):
        # libssp's seed calls CryptAcquireContext, which loads a DLL before wWinMain can narrow
        # the search.
        advapi32 = next((functions for name, functions in self.image.imports().items()
                         if name.lower() == "advapi32.dll"), [])
        self.assertNotIn("CryptAcquireContextA", advapi32)


if __name__ == "__main__":
    unittest.main()
