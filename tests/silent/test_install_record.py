"""The installation record and the shortcuts of the shipped installer under Wine, with the
stand-in PowerShell: what an install writes, and what a silent update reads back."""
from tests.silent.engine_prefix import DESKTOP_LINK, START_LINK, StandinTestCase
from tests.harness.prefix import DEFAULT_DIR, PAYLOAD, UNINSTALL_KEY, VERSION
from tests.harness.setup_log import line


def record(folder, shortcuts):
    exe = folder + r"\Gloamrift.exe"
    uninstall = f'"{folder}\\Uninstall Gloamrift.exe" --uninstall'
    return {
        "DisplayName": ("REG_SZ", "Gloamrift"),
        "DisplayVersion": ("REG_SZ", VERSION),
        "Publisher": ("REG_SZ", "Kestrune"),
        "URLInfoAbout": ("REG_SZ", "https://kestrune.com"),
        "DisplayIcon": ("REG_SZ", exe + ",0"),
        "InstallLocation": ("REG_SZ", folder),
        "UninstallString": ("REG_SZ", uninstall),
        "QuietUninstallString": ("REG_SZ", uninstall + " /S"),
        "Shortcuts": ("REG_SZ", shortcuts),
        "NoModify": ("REG_DWORD", "0x1"),
        "NoRepair": ("REG_DWORD", "0x1"),
        "EstimatedSize": ("REG_DWORD", hex(PAYLOAD.stat().st_size // 1024 + 20000)),
    }


class InstallRecordTest(StandinTestCase):
    def setUp(self):
        self.prefix.clear_log()
        self.prefix.reg_delete_key()
        self.remove_shortcuts()

    def test_full_install_writes_twelve_values_and_both_shortcuts(self):
        folder = r"C:\Games\Gloamrift"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.assertEqual(self.prefix.reg_values(), record(folder, START_LINK + "|" + DESKTOP_LINK))
        for link in (START_LINK, DESKTOP_LINK):
            with self.subTest(link=link):
                self.assertEqual(self.shortcut(link), {
                    "target": folder + r"\Gloamrift.exe", "working_dir": folder,
                    "icon_location": folder + r"\Gloamrift.exe", "icon_index": 0,
                    "description": "Gloamrift", "arguments": "",
                })

    def test_a_relative_folder_is_recorded_as_the_full_path_it_resolves_to(self):
        work = r"C:\Work\Here"
        self.prefix.unix(work).mkdir(parents=True, exist_ok=True)
        cases = (
            ("/D=relative\\Gloamrift", r"C:\Work\Here\relative\Gloamrift"),
            ("--dir=..\\Beside/Gloamrift", r"C:\Work\Beside\Gloamrift"),
        )
        for argument, folder in cases:
            with self.subTest(argument):
                self.prefix.clear_log()
                self.assertEqual(self.prefix.setup("/S", argument, cwd=work), 0)
                self.assertEqual(self.prefix.reg_values(), record(folder, START_LINK + "|" + DESKTOP_LINK))
                self.assertEqual(self.prefix.log_lines()[-1], line("installed", version=VERSION, folder=folder))
                link = self.shortcut(DESKTOP_LINK)
                self.assertEqual((link["target"], link["working_dir"]), (folder + r"\Gloamrift.exe", folder))

    def test_reinstall_rewrites_the_record_and_keeps_foreign_values(self):
        folder = r"C:\Games\Foreign"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.prefix.reg_add(UNINSTALL_KEY, "Comments", "added by someone else")
        self.prefix.reg_add(UNINSTALL_KEY, "DisplayVersion", "0.0.1")
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder, "--no-desktop"), 0)
        expected = record(folder, START_LINK)
        expected["Comments"] = ("REG_SZ", "added by someone else")
        self.assertEqual(self.prefix.reg_values(), expected)

    def test_update_keeps_the_recorded_shortcut_choice(self):
        folder = r"C:\Games\Update"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        cases = (
            ("desktop only", DESKTOP_LINK, (False, True), DESKTOP_LINK),
            ("start menu only", START_LINK, (True, False), START_LINK),
            ("both", START_LINK + "|" + DESKTOP_LINK, (True, True), START_LINK + "|" + DESKTOP_LINK),
            ("none", "", (False, False), ""),
            ("desktop in capitals", DESKTOP_LINK.upper(), (False, True), DESKTOP_LINK),
            ("empty pieces", "||" + START_LINK + "|", (True, False), START_LINK),
        )
        for name, recorded, made, rewritten in cases:
            with self.subTest(name):
                self.remove_shortcuts()
                self.prefix.reg_add(UNINSTALL_KEY, "Shortcuts", recorded)
                self.assertEqual(self.prefix.setup("/S", "/UPDATE", "--no-desktop"), 0)
                self.assertEqual(self.shortcuts_present(), made)
                self.assertEqual(self.prefix.reg_values(), record(folder, rewritten))

    def test_readers_decide_whether_an_installation_exists(self):
        folder = r"C:\Games\Readers"
        cases = (
            ("location of the wrong type", lambda: self.prefix.reg_add(UNINSTALL_KEY, "InstallLocation", "7",
                                                                       kind="REG_DWORD"), DEFAULT_DIR),
            ("folder without the game", lambda: self.prefix.reg_add(UNINSTALL_KEY, "InstallLocation",
                                                                    r"C:\Games\Empty"), DEFAULT_DIR),
            ("no version", lambda: self.prefix.run("reg", "delete", UNINSTALL_KEY, "/v", "DisplayVersion", "/f"),
             folder),
            ("expandable location", lambda: self.prefix.reg_add(UNINSTALL_KEY, "InstallLocation", folder,
                                                                kind="REG_EXPAND_SZ"), folder),
        )
        self.prefix.unix(r"C:\Games\Empty").mkdir(parents=True, exist_ok=True)
        for name, change, chosen in cases:
            with self.subTest(name):
                self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
                change()
                self.prefix.clear_log()
                self.assertEqual(self.prefix.setup("/S", "--no-desktop"), 0)
                self.assertEqual(self.prefix.log_lines()[-1], line("installed", version=VERSION, folder=chosen))
