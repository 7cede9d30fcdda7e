"""The installer less the game it carries: the program, its pages, fonts and art, and the licence.
A download that is mostly the game stays so as features are added; a new font, a library pulled in
whole or code that swells with templates shows here first."""
import unittest

from tests.harness.prefix import PAYLOAD, SETUP_EXE

# 1.5 MB, in the megabytes the installer counts in.
MAXIMUM_WITHOUT_THE_GAME = 1536 * 1024


@unittest.skipUnless(SETUP_EXE.exists() and PAYLOAD.exists(), f"{SETUP_EXE} is not built")
class InstallerSizeTest(unittest.TestCase):
    def test_the_installer_without_the_game_stays_under_one_and_a_half_megabytes(self):
        without_the_game = SETUP_EXE.stat().st_size - PAYLOAD.stat().st_size
        self.assertLessEqual(without_the_game, MAXIMUM_WITHOUT_THE_GAME,
                             f"the installer holds {without_the_game:,} bytes besides the game")
