"""What the installer asks of PowerShell under Wine: stopping the running game, quoting
folder names into scripts, and carrying on when there is no PowerShell at all."""
import os
import shutil
import unittest

from tests.wine.engine_prefix import DESKTOP_LINK, START_LINK, StandinTestCase, hide_every_powershell
from tests.wine.harness import PAYLOAD, UNINSTALL_KEY, VERSION, PrefixTestCase, wait_until
from tests.wine.test_silent_install import end_processes, first_line, game_processes

needs_display = unittest.skipUnless(os.environ.get("DISPLAY"), "the stand-in game needs a display (run under xvfb-run)")


class StopGameTest(StandinTestCase):
    def setUp(self):
        self.prefix.clear_log()

    def start_game(self, folder):
        game = self.prefix.start(folder + r"\Gloamrift.exe")
        self.addCleanup(lambda: (end_processes(game_processes(self.prefix)), game.wait(timeout=30)))
        self.assertTrue(wait_until(lambda: game_processes(self.prefix, folder + r"\Gloamrift.exe")),
                        f"the game did not start from {folder}")

    @needs_display
    def test_install_stops_the_game_of_its_folder_only(self):
        folder, other = r"C:\Games\Running", r"C:\Games\Other Copy"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.prefix.unix(other).mkdir(parents=True)
        shutil.copyfile(PAYLOAD, self.prefix.unix(other) / "Gloamrift.exe")
        self.start_game(folder)
        self.start_game(other)

        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.assertEqual(game_processes(self.prefix, folder + r"\Gloamrift.exe"), [])
        self.assertNotEqual(game_processes(self.prefix, other + r"\Gloamrift.exe"), [])
        self.assertSameFile(self.prefix.unix(folder) / "Gloamrift.exe", PAYLOAD)

    @needs_display
    def test_uninstall_stops_the_game_before_deleting_it(self):
        folder = r"C:\Games\Running Uninstall"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.start_game(folder)
        self.assertEqual(self.prefix.setup("--uninstall", "/S", program=folder + r"\Uninstall Gloamrift.exe"), 0)
        self.assertEqual(game_processes(self.prefix, folder + r"\Gloamrift.exe"), [])
        self.assertFalse((self.prefix.unix(folder) / "Gloamrift.exe").exists())

    @needs_display
    def test_folder_names_with_quotes_reach_powershell_intact(self):
        # Each of these would end a PowerShell single-quoted string if it were not doubled.
        folder = "C:\\Games\\Kit's \u2019Quest\u2018 \u201a\u201b'; New-Item C:\\pwned; '"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        for link in (START_LINK, DESKTOP_LINK):
            info = self.shortcut(link)
            # Wine's shell keeps a link's target in the ANSI code page, which has no U+201B,
            # and shows "?" for it; the working folder and the icon location keep it.
            self.assertEqual((info["target"].replace("?", "\u201b"), info["working_dir"], info["icon_location"]),
                             (folder + r"\Gloamrift.exe", folder, folder + r"\Gloamrift.exe"), link)
        self.start_game(folder)
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.assertEqual(game_processes(self.prefix, folder + r"\Gloamrift.exe"), [])
        self.assertFalse(self.prefix.unix(r"C:\pwned").exists())
        self.assertFalse([line for line in self.prefix.log_lines() if line.startswith("ps failed")])


class WithoutPowerShellTest(PrefixTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        hide_every_powershell(cls.prefix)

    def test_install_and_uninstall_go_on_and_log_each_failed_run(self):
        folder = r"C:\Games\No PowerShell"
        self.prefix.clear_log()
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        failed = "ps failed: program not found"
        # Stopping the game, two folder queries, two shortcut scripts.
        self.assertEqual(self.prefix.log_lines(),
                         [first_line("/S", "/D=" + folder)] + [failed] * 5 + [f"installed v{VERSION} to {folder}"])
        self.assertEqual(self.prefix.reg_values()["Shortcuts"], ("REG_SZ", "Gloamrift.lnk|Gloamrift.lnk"))
        self.assertTrue((self.prefix.unix(folder) / "Gloamrift.exe").exists())

        self.prefix.clear_log()
        self.assertEqual(self.prefix.setup("--uninstall", "/S", program=folder + r"\Uninstall Gloamrift.exe"), 0)
        self.assertEqual(self.prefix.log_lines()[1:], [failed, f"uninstalled from {folder} (data removed: false)"])
        self.assertIsNone(self.prefix.reg_values(UNINSTALL_KEY))
