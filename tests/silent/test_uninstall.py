"""The silent uninstall of the shipped installer under Wine: what it deletes, what it leaves,
the folder's removal with the guard for folders that are not ours, and the running
uninstaller's own file, deleted once it has ended."""
import shutil
import subprocess
import tempfile
from pathlib import Path

from tests.harness.prefix import (DATA_DIR, OUT, PAYLOAD, PROFILE, SETUP_EXE, TEMP, UNINSTALL_KEY, PrefixTestCase,
                                  wait_until)
from tests.harness.setup_log import line
from tests.silent.engine_prefix import DESKTOP, DESKTOP_LINK, START_LINK

UNINSTALLER = "Uninstall Gloamrift.exe"
RETIRED = "Uninstall Gloamrift.exe.old"
RELOCATED = TEMP + r"\Gloamrift-Uninstall.exe"
FILEHOLDER = OUT / "tools" / "fileholder.exe"


def uninstalled_line(folder, data_removed=False):
    return line("uninstalled", folder=folder, data_removed="true" if data_removed else "false")


class UninstallTestCase(PrefixTestCase):
    def setUp(self):
        self.prefix.clear_log()
        shutil.rmtree(self.prefix.unix(DATA_DIR), ignore_errors=True)  # links inside go as links

    def install(self, folder):
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        return self.prefix.unix(folder)

    def uninstall(self, folder, *args, env=None):
        """Runs the installed uninstaller silently; returns its exit code."""
        return self.prefix.setup("--uninstall", "/S", *args, program=folder + "\\" + UNINSTALLER, env=env)

    def assertGoneSoon(self, path):
        self.assertTrue(wait_until(lambda: not Path(path).exists(), timeout=20), f"{path} is still there")


class SilentUninstallTest(UninstallTestCase):
    def test_removes_game_shortcuts_and_record_then_the_folder(self):
        folder = r"C:\Games\Full Uninstall"
        root = self.install(folder)
        links = self.prefix.unix(r"C:\Full Links")
        (links / "kept").mkdir(parents=True, exist_ok=True)
        (links / "kept" / "Gloamrift.lnk").write_bytes(b"L")
        # The desktop shortcut a second time: by then it is missing, and skipped.
        self.prefix.reg_add(UNINSTALL_KEY, "Shortcuts", f"|{DESKTOP_LINK}||{START_LINK}|{DESKTOP_LINK}|")
        data = self.prefix.unix(DATA_DIR)
        data.mkdir(parents=True, exist_ok=True)
        (data / "progress.json").write_text("{}")

        self.assertEqual(self.uninstall(folder), 0)
        self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line(folder))
        self.assertFalse((root / "Gloamrift.exe").exists())
        self.assertEqual(sorted(p.relative_to(links).as_posix() for p in links.rglob("*.lnk")), ["kept/Gloamrift.lnk"])
        self.assertFalse(self.prefix.unix(DESKTOP_LINK).exists() or self.prefix.unix(START_LINK).exists())
        self.assertIsNone(self.prefix.reg_values())
        self.assertEqual((data / "progress.json").read_text(), "{}")
        self.assertGoneSoon(root)
        self.assertTrue(root.parent.exists())

    def test_only_game_shortcuts_are_deleted_and_no_text_past_a_nul_is_read(self):
        docs = self.prefix.unix(r"C:\Docs")
        ours = self.prefix.unix(DESKTOP)
        # A text holding a NUL reads, in every file call, only up to the NUL.
        cases = (
            ("other files", {"Shortcuts": r"C:\Docs\thesis.docx|C:\Docs\notes.txt|C:\Docs\Gloamrift.lnk.bak|"
                                          "C:\\Docs|" + DESKTOP_LINK}, True),
            ("text past a NUL", {"Shortcuts": "C:\\Docs\\thesis.docx\0x"}, False),
            ("a shortcut's name past a NUL", {"Shortcuts": "C:\\Docs\\thesis.docx\0\\Gloamrift.lnk",
                                              "InstallLocation": "C:\\Docs\\Gloamrift.exe\0\\x"}, False),
        )
        for name, values, shortcut_deleted in cases:
            with self.subTest(name):
                folder = "C:\\Games\\Trusted " + name
                root = self.install(folder)
                docs.mkdir(exist_ok=True)
                for mine in ("thesis.docx", "notes.txt", "Gloamrift.lnk.bak", "Gloamrift.exe"):
                    (docs / mine).write_bytes(b"mine")
                (ours / "Gloamrift.lnk").write_bytes(b"L")
                self.reg_import_texts(values)
                self.assertEqual(self.uninstall(folder), 0)
                self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line(folder))
                self.assertEqual(sorted(p.name for p in docs.iterdir()),
                                 ["Gloamrift.exe", "Gloamrift.lnk.bak", "notes.txt", "thesis.docx"])
                self.assertEqual((ours / "Gloamrift.lnk").exists(), not shortcut_deleted)
                self.assertFalse((root / "Gloamrift.exe").exists())

    def reg_import_texts(self, values):
        """Writes REG_SZ values into the record as stored bytes, which may hold a NUL that reg add
        cannot pass."""
        lines = ["Windows Registry Editor Version 5.00", "", "[%s]" % UNINSTALL_KEY.replace("HKCU", "HKEY_CURRENT_USER")]
        for name, text in values.items():
            data = (text + "\0").encode("utf-16-le")
            lines.append('"%s"=hex(1):%s' % (name, ",".join("%02x" % b for b in data)))
        reg = self.prefix.unix(TEMP) / "record.reg"
        reg.write_bytes(("\r\n".join(lines) + "\r\n").encode("utf-16"))
        result = self.prefix.run("reg", "import", TEMP + r"\record.reg")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_relative_shortcut_paths_are_not_read_against_the_working_folder(self):
        folder, work = r"C:\Games\Relative Links", r"C:\Work Links"
        self.install(folder)
        mine = self.prefix.unix(work)
        (mine / "sub").mkdir(parents=True, exist_ok=True)
        for name in ("Gloamrift.lnk", r"sub\Gloamrift.lnk"):
            (mine / name.replace("\\", "/")).write_bytes(b"mine")
        ours = self.prefix.unix(DESKTOP)
        (ours / "Gloamrift.lnk").write_bytes(b"L")
        self.prefix.reg_add(UNINSTALL_KEY, "Shortcuts", r"Gloamrift.lnk|sub\Gloamrift.lnk|" + DESKTOP_LINK)
        result = self.prefix.run(folder + "\\" + UNINSTALLER, "--uninstall", "/S", cwd=work)
        self.assertEqual(result.returncode, 0)
        self.assertFalse((ours / "Gloamrift.lnk").exists())
        self.assertEqual(sorted(p.name for p in mine.rglob("*.lnk")), ["Gloamrift.lnk", "Gloamrift.lnk"])

    def test_recorded_shortcuts_elsewhere_are_never_deleted_nor_reached(self):
        # The record is text that any program of the user can write. Only the game's shortcut in
        # the user's own Start-menu programs and desktop folders goes, named in any letter case;
        # the user's own file of that name elsewhere stays, and a server is never asked.
        folder = r"C:\Games\Planted Links"
        self.install(folder)
        photos = self.prefix.unix(PROFILE + r"\Documents\Photos")
        photos.mkdir(parents=True, exist_ok=True)
        (photos / "Gloamrift.lnk").write_bytes(b"mine")
        server = Path(tempfile.mkdtemp(prefix="gloamrift-share-"))
        self.addCleanup(shutil.rmtree, server)
        (server / "Games").mkdir()
        (server / "Games" / "Gloamrift.lnk").write_bytes(b"theirs")
        unc = self.prefix.root / "dosdevices" / "unc" / "server"  # how Wine reaches \\server\share
        unc.mkdir(parents=True, exist_ok=True)
        (unc / "share").symlink_to(server)
        self.addCleanup(shutil.rmtree, self.prefix.root / "dosdevices" / "unc")
        self.assertTrue(self.prefix.unix(START_LINK).exists() and self.prefix.unix(DESKTOP_LINK).exists())
        self.prefix.reg_add(UNINSTALL_KEY, "Shortcuts", "|".join(
            [PROFILE + r"\Documents\Photos\Gloamrift.lnk", r"\\server\share\Games\Gloamrift.lnk",
             START_LINK, DESKTOP_LINK.upper()]))

        self.assertEqual(self.uninstall(folder), 0)
        self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line(folder))
        self.assertEqual((photos / "Gloamrift.lnk").read_bytes(), b"mine")
        self.assertEqual((server / "Games" / "Gloamrift.lnk").read_bytes(), b"theirs")
        self.assertFalse(self.prefix.unix(START_LINK).exists())
        self.assertFalse(self.prefix.unix(DESKTOP_LINK).exists())

    def test_remove_data_erases_the_saved_progress_and_only_with_the_switch(self):
        for args, erased in (((), False), (("--remove-data",), True)):
            with self.subTest(args=args):
                folder = r"C:\Games\Data " + str(erased)
                self.install(folder)
                data = self.prefix.unix(DATA_DIR)
                (data / "decks").mkdir(parents=True, exist_ok=True)
                (data / "decks" / "main.json").write_text("[]")
                (data / "collection.db").write_bytes(b"cards")
                self.prefix.cmd(r'attrib +r "%s\collection.db"' % DATA_DIR)

                self.assertEqual(self.uninstall(folder, *args), 0)
                self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line(folder, erased))
                self.assertEqual(data.exists(), not erased)
                if not erased:
                    self.assertEqual((data / "decks" / "main.json").read_text(), "[]")
                    self.assertEqual((data / "collection.db").read_bytes(), b"cards")

    def test_a_link_in_the_data_folder_is_not_followed(self):
        self.install(r"C:\Games\Linked")
        outside = self.prefix.unix(r"C:\Outside")
        (outside / "folder").mkdir(parents=True, exist_ok=True)
        (outside / "folder" / "precious.txt").write_text("keep")
        data = self.prefix.unix(DATA_DIR)
        (data / "sub").mkdir(parents=True)
        (data / "sub" / "own.json").write_text("{}")
        # Wine shows a host link to a folder as a reparse point, as Windows shows its own
        # links and junctions. (A host link to a file looks like a plain file to Wine, and
        # deleting it deletes its target, so that case cannot be shown here.)
        (data / "sub" / "folder-link").symlink_to(outside / "folder")

        self.assertEqual(self.uninstall(r"C:\Games\Linked", "--remove-data"), 0)
        self.assertEqual((outside / "folder" / "precious.txt").read_text(), "keep")
        self.assertFalse((data / "sub" / "own.json").exists())

    def test_read_only_game_file_is_deleted(self):
        folder = r"C:\Games\Read Only"
        root = self.install(folder)
        self.prefix.cmd(r'attrib +r "%s\Gloamrift.exe"' % folder)
        self.assertEqual(self.uninstall(folder), 0)
        self.assertFalse((root / "Gloamrift.exe").exists())
        self.assertGoneSoon(root)

    def test_without_a_folder_in_the_record_the_uninstallers_folder_is_used(self):
        only = self.prefix.unix(DESKTOP)
        cases = (
            ("no key", r"C:\Games\No Key", lambda: self.prefix.reg_delete_key(), False),
            ("shortcuts only", r"C:\Games\Shortcuts Only", self.record_with_shortcuts_only, True),
            ("wrong type", r"C:\Games\Wrong Type", self.record_with_dword_location, False),
        )
        for name, folder, change_record, shortcut_deleted in cases:
            with self.subTest(name):
                root = self.install(folder)
                (only / "Gloamrift.lnk").write_bytes(b"L")
                change_record()
                self.assertEqual(self.uninstall(folder), 0)
                self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line(folder))
                self.assertFalse((root / "Gloamrift.exe").exists())
                self.assertEqual((only / "Gloamrift.lnk").exists(), not shortcut_deleted)
                self.assertIsNone(self.prefix.reg_values())
                self.assertGoneSoon(root)

    def record_with_shortcuts_only(self):
        self.record_shortcuts_only(DESKTOP_LINK)

    def record_shortcuts_only(self, shortcuts):
        self.prefix.reg_delete_key()
        self.prefix.reg_add(UNINSTALL_KEY, "Shortcuts", shortcuts)

    def record_with_dword_location(self):
        self.prefix.reg_delete_key()
        self.prefix.reg_add(UNINSTALL_KEY, "InstallLocation", "1", kind="REG_DWORD")

    def test_recorded_folder_that_no_longer_exists(self):
        folder = r"C:\Games\Recorded Elsewhere"
        self.install(r"C:\Games\Actual")
        self.prefix.reg_add(UNINSTALL_KEY, "InstallLocation", folder)
        self.assertEqual(self.uninstall(r"C:\Games\Actual"), 0)
        self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line(folder))
        self.assertIsNone(self.prefix.reg_values())
        self.assertTrue(self.prefix.unix(r"C:\Games\Actual\Gloamrift.exe").exists())



class FolderRemovalGuardTest(UninstallTestCase):
    """The removal after exit takes the whole folder only when it holds nothing but ours."""

    def test_folders_with_more_than_ours_keep_everything_but_the_uninstaller(self):
        for folder, extra in ((r"C:\Guard\User File", "notes.txt"), (r"C:\Guard\User Folder", "saves")):
            with self.subTest(folder=folder):
                root = self.install(folder)
                if extra == "saves":
                    (root / extra).mkdir()
                    (root / extra / "slot1").write_text("mine")
                else:
                    (root / extra).write_text("mine")
                self.assertEqual(self.uninstall(folder), 0)
                self.assertGoneSoon(root / UNINSTALLER)
                self.assertEqual(sorted(p.name for p in root.iterdir()), [extra])

    def test_drive_root_is_never_removed(self):
        drive = Path(tempfile.mkdtemp(prefix="gloamrift-root-"))
        self.addCleanup(shutil.rmtree, drive, ignore_errors=True)
        letter = self.prefix.root / "dosdevices" / "r:"
        letter.unlink(missing_ok=True)
        letter.symlink_to(drive)
        self.addCleanup(letter.unlink)
        self.install("R:\\")
        self.assertEqual(self.uninstall("R:\\"), 0)
        self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line("R:\\"))
        self.assertTrue(wait_until(lambda: not (drive / UNINSTALLER).exists(), timeout=20))
        self.assertTrue(drive.is_dir())
        self.assertEqual(list(drive.iterdir()), [])

    def test_names_that_cmd_reads_specially_are_removed_whole_and_nothing_else(self):
        # Were a name to break out of its quotes, "rd Victim" would remove an empty folder of
        # that name in the working folder of the interpreter, or in that of the parent.
        victims = [self.prefix.unix(r"C:\windows\system32\Victim"), self.prefix.unix(r"C:\Guard\Special\Victim")]
        for victim in victims:
            victim.mkdir(parents=True, exist_ok=True)
        for name in ("a&b ^c (d) 'e' !TEMP! f=g;h,i", "x & rd Victim & y", "x ^& rd Victim ^^ y", "x) & rd Victim & (y"):
            with self.subTest(name=name):
                folder = "C:\\Guard\\Special\\" + name
                root = self.install(folder)
                self.assertEqual(self.uninstall(folder), 0)
                self.assertGoneSoon(root)
                for victim in victims:
                    self.assertTrue(victim.is_dir(), victim)

    def test_a_program_planted_where_cmd_looks_first_never_runs(self):
        # cmd looks for ping in its working folder before anywhere else, and the folders beside
        # and inside an installation are the user's (often Downloads).
        cases = (
            (r"C:\Planted\Beside\Gloamrift", r"C:\Planted\Beside", True),
            (r"C:\Planted\Inside\Gloamrift", r"C:\Planted\Inside\Gloamrift", False),
        )
        for folder, planted_in, removed_whole in cases:
            with self.subTest(folder=folder):
                root = self.install(folder)
                plant = self.prefix.unix(planted_in)
                for name in ("ping.bat", "ping.cmd"):
                    (plant / name).write_bytes(b'@echo ran> "%~dp0ran.txt"\r\n')
                self.assertEqual(self.uninstall(folder), 0)
                self.assertGoneSoon(root if removed_whole else root / UNINSTALLER)
                self.assertFalse((plant / "ran.txt").exists())

    def test_percent_and_exclamation_marks_in_the_name_never_reach_another_folder(self):
        victim = self.prefix.unix(r"C:\Victim")
        victim.mkdir(exist_ok=True)
        (victim / "precious.txt").write_text("keep")
        # Expanded by cmd.exe, either name would read C:\Guard\Marks\..\..\Victim.
        env = {"GLOAMRIFT_VICTIM": r"..\..\Victim"}
        for folder in (r"C:\Guard\Marks\%GLOAMRIFT_VICTIM%", r"C:\Guard\Marks\!GLOAMRIFT_VICTIM!",
                       r"C:\Guard\Marks\a!b!c %TEMP% d"):
            with self.subTest(folder=folder):
                root = self.install(folder)
                self.assertEqual(self.uninstall(folder, env=env), 0)
                self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line(folder))
                self.assertFalse(root.exists())
                self.prefix.wait_for_programs()
                self.assertEqual((victim / "precious.txt").read_text(), "keep")
                self.assertTrue(self.prefix.unix(TEMP).is_dir())


class AfterTheEndTest(UninstallTestCase):
    """The running uninstaller cannot delete its own file: it leaves the folder, which goes at
    once, and is deleted once it has ended, by a name that no install places. Whatever comes
    into the folder after the uninstall stays."""

    def other_volume(self):
        """Drive T: on a file system of its own, where no file can be moved to the temporary
        folder."""
        mount = Path(tempfile.mkdtemp(prefix="gloamrift-volume-"))
        room = 2 * (PAYLOAD.stat().st_size + SETUP_EXE.stat().st_size)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={room}", "tmpfs", str(mount)],
                          stderr=subprocess.DEVNULL).returncode != 0:
            mount.rmdir()
            self.skipTest("mounting a tmpfs needs root")
        self.addCleanup(lambda: (subprocess.run(["umount", str(mount)]), mount.rmdir()))
        drive = self.prefix.root / "dosdevices" / "t:"
        drive.unlink(missing_ok=True)
        drive.symlink_to(mount)
        self.addCleanup(drive.unlink)
        return mount

    def assertNothingOfOursLeft(self, *folders):
        """Once every program of the prefix has ended (the interpreter that deletes the
        uninstaller's file among them), no uninstaller is left anywhere."""
        self.prefix.wait_for_programs()
        self.assertFalse(self.prefix.unix(RELOCATED).exists())
        for folder in folders:
            self.assertEqual(sorted(p.name for p in self.prefix.unix(folder).glob("Uninstall Gloamrift.exe*")), [])

    def test_what_comes_into_the_folder_right_after_the_uninstall_stays(self):
        # A deployment script's clean reinstall: the uninstall, then at once the install, each
        # waited for; or the user saving a file of their own there.
        self.other_volume()
        for parent in (r"C:\Games", r"T:\Games"):
            folder = parent + r"\Gloamrift"
            for name, after in (("reinstall", lambda: self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)),
                                ("user's file", lambda: self.save_user_file(folder))):
                with self.subTest(folder=folder, after=name):
                    root = self.install(folder)
                    self.assertEqual(self.uninstall(folder), 0)
                    self.assertFalse(root.exists())
                    after()
                    self.assertNothingOfOursLeft(parent)
                    if name == "reinstall":
                        self.assertSameFile(root / "Gloamrift.exe", PAYLOAD)
                        self.assertSameFile(root / UNINSTALLER, SETUP_EXE)
                        self.assertEqual(self.prefix.reg_values()["InstallLocation"], ("REG_SZ", folder))
                    else:
                        self.assertEqual(sorted(p.name for p in root.iterdir()), ["notes.txt"])
                        self.assertEqual((root / "notes.txt").read_text(), "mine")
                        shutil.rmtree(root)

    def save_user_file(self, folder):
        root = self.prefix.unix(folder)
        root.mkdir()
        (root / "notes.txt").write_text("mine")

    def test_on_another_volume_the_uninstaller_waits_beside_the_folder_or_in_a_drive_root(self):
        mount = self.other_volume()
        for folder, waits_in in (("T:\\", "T:\\"), (r"T:\Games\Gloamrift", r"T:\Games")):
            with self.subTest(folder=folder):
                self.install(folder)
                self.assertEqual(self.uninstall(folder), 0)
                self.assertEqual(self.prefix.log_lines()[-1], uninstalled_line(folder))
                self.assertFalse((mount / "Games" / "Gloamrift").exists())
                self.assertNothingOfOursLeft(waits_in)
                self.assertTrue(mount.is_dir())
                self.assertEqual(list(mount.rglob("*")), [] if waits_in == "T:\\" else [mount / "Games"])

    def test_our_staging_files_do_not_keep_the_folder(self):
        folder = r"C:\Games\Staged"
        root = self.install(folder)
        for name in ("Gloamrift.exe.new", "Uninstall Gloamrift.exe.new", RETIRED):
            (root / name).write_bytes(b"ours")
        self.assertEqual(self.uninstall(folder), 0)
        self.assertFalse(root.exists())
        self.assertNothingOfOursLeft(r"C:\Games")

    def test_a_game_held_open_keeps_the_installation_and_the_uninstall_fails(self):
        folder = r"C:\Games\Held Open"
        root = self.install(folder)
        holder = subprocess.Popen(["wine", str(FILEHOLDER), folder + r"\Gloamrift.exe"], env=self.prefix.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (holder.poll() is None and holder.kill(), holder.stdout.close()))
        self.assertEqual(holder.stdout.readline(), b"holding\r\n")
        record = self.prefix.reg_values()
        self.prefix.unix(DATA_DIR).mkdir(parents=True)

        self.assertEqual(self.uninstall(folder, "--remove-data"), 1)
        self.assertRegex(self.prefix.log_lines()[-1], r"^couldn't remove Gloamrift\.exe: .+ \(os error (5|32)\)$")
        self.assertEqual(self.prefix.reg_values(), record)
        self.assertSameFile(root / "Gloamrift.exe", PAYLOAD)
        self.assertSameFile(root / UNINSTALLER, SETUP_EXE)
        self.assertTrue(self.prefix.unix(DATA_DIR).is_dir())

        holder.stdin.close()
        self.assertEqual(holder.wait(timeout=60), 0)
        self.prefix.wait_for_programs()  # nothing removes the uninstaller after a failed uninstall
        self.assertSameFile(root / UNINSTALLER, SETUP_EXE)
        self.assertEqual(self.uninstall(folder), 0)
        self.assertFalse(root.exists())
        self.assertIsNone(self.prefix.reg_values())

    def test_the_relocated_copy_goes_once_it_has_ended(self):
        # The copy's window cannot open here (the stand-in runtime refuses): it ends at once,
        # its uninstall not done, and its file goes all the same.
        folder = r"C:\Games\Relocated"
        root = self.install(folder)
        result = self.prefix.run(folder + "\\" + UNINSTALLER, "--uninstall")
        self.assertEqual(result.returncode, 0)
        self.assertNothingOfOursLeft()
        self.assertIn(line("opening UI"), self.prefix.log_lines())
        self.assertSameFile(root / UNINSTALLER, SETUP_EXE)
        self.assertSameFile(root / "Gloamrift.exe", PAYLOAD)
