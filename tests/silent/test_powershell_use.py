"""What the installer asks of PowerShell under Wine: stopping the running game, quoting
folder names into scripts, folders whose names PowerShell's console code page cannot carry,
finding PowerShell without PATH, and carrying on when there is no PowerShell at all."""
import itertools
import os
import shutil
import unittest

from tests.silent.engine_prefix import (DESKTOP_LINK, POWERSHELL_HOME, SHELL_FOLDERS_KEY, START_LINK, SYSTEM_FOLDER,
                                      StandinTestCase, hide_every_powershell)
from tests.harness.prefix import PAYLOAD, PROFILE, UNINSTALL_KEY, VERSION, PrefixTestCase, wait_until
from tests.harness.setup_log import first_line, line, line_start
from tests.silent.test_silent_install import SETUP_WINDOWS_PATH, end_processes, game_processes

needs_display = unittest.skipUnless(os.environ.get("DISPLAY"), "the stand-in game needs a display (run under xvfb-run)")


def powershell_failures(prefix):
    """The lines of the prefix's setup log that tell of a failed PowerShell run."""
    failed = line_start("PowerShell failed")
    return [logged for logged in prefix.log_lines() if logged.startswith(failed)]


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
        self.assertEqual(powershell_failures(self.prefix), [])


class NonAsciiFoldersTest(StandinTestCase):
    """A profile and a desktop whose names the console's OEM code page (850 in Western Europe,
    866 in Russia) cannot carry, or carries in bytes that are not UTF-8: the installer must
    still get every folder from PowerShell exactly."""

    PROFILES = [
        # (profile folder, desktop below it)
        ("Jos\u00e9 M\u00fcller", "OneDrive\\\u00c1rea de Trabalho"),
        ("\u041f\u0451\u0442\u0440 \u0418\u0432\u0430\u043d\u043e\u0432", "\u0420\u0430\u0431\u043e\u0447\u0438\u0439 \u0441\u0442\u043e\u043b"),
        ("\u5c71\u7530 \u592a\u90ce", "\u30c7\u30b9\u30af\u30c8\u30c3\u30d7"),
    ]
    CODE_PAGES = ["850", "866"]

    def use_folders(self, programs, desktop):
        """Moves the shell's Programs and Desktop folders, as a profile of that name and a
        redirected desktop do."""
        for name, folder in (("Programs", programs), ("Desktop", desktop)):
            self.prefix.unix(folder).mkdir(parents=True, exist_ok=True)
            self.prefix.reg_add(SHELL_FOLDERS_KEY, name, folder, kind="REG_EXPAND_SZ")

    def test_install_update_and_uninstall_place_record_and_remove_the_shortcuts(self):
        self.addCleanup(self.prefix.env.pop, "GLOAMRIFT_PS_STANDIN_CODEPAGE", None)
        for name in ("Programs", "Desktop"):  # back to the shell's own
            self.addCleanup(self.prefix.run, "reg", "delete", SHELL_FOLDERS_KEY, "/v", name, "/f")
        for (profile_name, desktop_name), code_page in itertools.product(self.PROFILES, self.CODE_PAGES):
            with self.subTest(profile=profile_name, desktop=desktop_name, code_page=code_page):
                self.prefix.env["GLOAMRIFT_PS_STANDIN_CODEPAGE"] = code_page
                profile = rf"C:\users\{profile_name}"
                programs = profile + r"\AppData\Roaming\Microsoft\Windows\Start Menu\Programs"
                desktop = profile + "\\" + desktop_name
                folder = profile + r"\AppData\Local\Programs\Gloamrift"
                links = [programs + r"\Gloamrift.lnk", desktop + r"\Gloamrift.lnk"]
                self.use_folders(programs, desktop)
                self.prefix.clear_log()

                for args in (["/S", "/D=" + folder], ["/S", "/UPDATE"]):
                    self.assertEqual(self.prefix.setup(*args), 0, args)
                    for link in links:
                        info = self.shortcut(link)
                        self.assertEqual((info["working_dir"], info["icon_location"]),
                                         (folder, folder + r"\Gloamrift.exe"), link)
                    recorded = self.exported_texts()
                    self.assertEqual((recorded["InstallLocation"], recorded["Shortcuts"]), (folder, "|".join(links)))

                self.assertEqual(self.prefix.setup("--uninstall", "/S", program=folder + r"\Uninstall Gloamrift.exe"), 0)
                self.assertEqual([link for link in links if self.prefix.unix(link).exists()], [])
                self.assertIsNone(self.exported_texts())
                self.assertEqual(powershell_failures(self.prefix), [])
                # The folder goes a few seconds after the uninstaller has ended; the next case
                # installs into the same folder, which that removal would otherwise take away.
                self.assertTrue(wait_until(lambda: not self.prefix.unix(folder).exists()), folder)


class PowerShellHomeTest(StandinTestCase):
    """PowerShell is taken from its fixed home below the system folder, whatever PATH holds,
    and runs in the system folder, not in the folder the installer was started from."""

    def run_setup(self, path, *args):
        downloads = PROFILE + r"\Downloads"
        return self.prefix.run_batch(f"set PATH={path}", f'cd /d "{downloads}"', f'"{SETUP_WINDOWS_PATH}" ' + " ".join(args))

    @needs_display
    def test_path_with_only_the_system_folder_still_makes_shortcuts_and_stops_the_game(self):
        calls = self.record_powershell_calls()
        folder = r"C:\Games\Home"
        self.remove_shortcuts()
        self.assertEqual(self.run_setup(SYSTEM_FOLDER, "/S", f'"/D={folder}"'), 0)
        self.assertEqual(self.shortcuts_present(), (True, True))
        game = self.prefix.start(folder + r"\Gloamrift.exe")
        self.addCleanup(lambda: (end_processes(game_processes(self.prefix)), game.wait(timeout=30)))
        self.assertTrue(wait_until(lambda: game_processes(self.prefix, folder + r"\Gloamrift.exe")))

        self.assertEqual(self.run_setup(SYSTEM_FOLDER, "/S", f'"/D={folder}"'), 0)
        self.assertEqual(game_processes(self.prefix, folder + r"\Gloamrift.exe"), [])
        self.assertSameFile(self.prefix.unix(folder) / "Gloamrift.exe", PAYLOAD)
        # Stopping the game, two folder queries and two shortcut scripts, twice.
        self.assertEqual([(call["program"].lower(), call["folder"].lower().rstrip("\\")) for call in calls()],
                         [(POWERSHELL_HOME.lower(), SYSTEM_FOLDER.lower())] * 10)
        self.assertEqual(powershell_failures(self.prefix), [])

    def test_without_the_fixed_home_powershell_is_found_through_path(self):
        elsewhere = r"C:\Tools\PowerShell"
        home = self.prefix.unix(POWERSHELL_HOME)
        self.prefix.unix(elsewhere).mkdir(parents=True, exist_ok=True)
        os.rename(home, self.prefix.unix(elsewhere + r"\powershell.exe"))
        self.addCleanup(os.rename, self.prefix.unix(elsewhere + r"\powershell.exe"), home)
        calls = self.record_powershell_calls()
        self.remove_shortcuts()
        self.assertEqual(self.run_setup(f"{SYSTEM_FOLDER};{elsewhere}", "/S", r'"/D=C:\Games\Through PATH"'), 0)
        self.assertEqual(self.shortcuts_present(), (True, True))
        self.assertEqual({call["program"].lower() for call in calls()}, {(elsewhere + r"\powershell.exe").lower()})


class WithoutPowerShellTest(PrefixTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        hide_every_powershell(cls.prefix)

    def test_install_and_uninstall_go_on_and_log_each_failed_run(self):
        folder = r"C:\Games\No PowerShell"
        self.prefix.clear_log()
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        failed = line("PowerShell failed", error="program not found")
        # Stopping the game, two folder queries, two shortcut scripts.
        self.assertEqual(self.prefix.log_lines(),
                         [first_line("/S", "/D=" + folder)] + [failed] * 5
                         + [line("installed", version=VERSION, folder=folder)])
        self.assertEqual(self.prefix.reg_values()["Shortcuts"], ("REG_SZ", "Gloamrift.lnk|Gloamrift.lnk"))
        self.assertTrue((self.prefix.unix(folder) / "Gloamrift.exe").exists())

        self.prefix.clear_log()
        self.assertEqual(self.prefix.setup("--uninstall", "/S", program=folder + r"\Uninstall Gloamrift.exe"), 0)
        self.assertEqual(self.prefix.log_lines()[1:],
                         [failed, line("uninstalled", folder=folder, data_removed="false")])
        self.assertIsNone(self.prefix.reg_values(UNINSTALL_KEY))
