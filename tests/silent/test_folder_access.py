"""Who may change the installation folder, read back under Wine with tools/probes/aclinfo.

A folder that setup makes outside the user's profile is closed to other accounts; an existing
one that they may change is closed when the user owns it; one inside the profile keeps what it
inherits. Wine keeps only part of a list given to a folder: it holds permissions as the Unix
mode, so it keeps the entries of the user and SYSTEM, drops those of the Administrators and the
Users and the protected flag, and never passes a folder's entries on to the files made inside
(measured). The whole list is checked in tests/unit/folder_access_test.cpp; here, what Wine keeps
of it. Wine cannot show another account owning a folder: it keeps no owner but the user.
"""
import subprocess
import unittest
from dataclasses import dataclass

from tests.harness.prefix import OUT, PROFILE, PrefixTestCase

ACLINFO = OUT / "tools" / "aclinfo.exe"
SYSTEM = "S-1-5-18"
EVERYONE = "S-1-1-0"
FULL_CONTROL = 0x1F01FF
READ_AND_RUN = 0x1200A9
INHERITED_BY_CONTENTS = 0x3  # objects and containers
# Any right to write, append, add, delete, or change attributes, permissions or owner.
WRITE_RIGHTS = 0x2 | 0x4 | 0x10 | 0x40 | 0x100 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 | 0x40000000


@dataclass(frozen=True)
class Entry:
    kind: str
    flags: int
    rights: int
    sid: str


class FolderAccessTest(PrefixTestCase):
    @classmethod
    def setUpClass(cls):
        if not ACLINFO.exists():
            raise AssertionError(f"{ACLINFO} is not built")
        super().setUpClass()

    def access(self, folder):
        """(the user's SID, the folder's entries) as Wine reports them."""
        result = self.prefix.run(ACLINFO, "show", folder)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        user, entries = None, []
        for line in result.stdout.decode().splitlines():
            field, *values = line.split()
            if field == "user":
                user = values[0]
            elif field == "entry":
                entries.append(Entry(values[0], int(values[1], 16), int(values[2], 16), values[3]))
        return user, entries

    def assertClosedToOthers(self, folder):
        user, entries = self.access(folder)
        open_to_others = [entry for entry in entries if entry.kind == "allow" and entry.rights & WRITE_RIGHTS
                          and entry.sid not in (user, SYSTEM)]
        self.assertEqual(open_to_others, [], f"other accounts may change {folder}")
        return user, entries

    def test_a_folder_made_outside_the_profile_is_closed_to_other_accounts(self):
        folder = r"C:\Games\Gloamrift"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        for made in (folder, r"C:\Games"):
            with self.subTest(folder=made):
                user, entries = self.assertClosedToOthers(made)
                # What Wine keeps of the list: without it, Wine's default also lets everyone read.
                self.assertEqual(set(entries), {Entry("allow", INHERITED_BY_CONTENTS, FULL_CONTROL, user),
                                                Entry("allow", INHERITED_BY_CONTENTS, FULL_CONTROL, SYSTEM)})

    def test_an_existing_folder_open_to_others_is_closed_when_the_user_owns_it(self):
        folder = r"C:\Shared\Gloamrift"
        self.prefix.unix(folder).mkdir(parents=True)
        # Everyone may modify, as a folder under C:\ inherits for signed-in users.
        self.assertEqual(self.prefix.run(ACLINFO, "set", folder, "D:(A;OICI;0x1301bf;;;WD)").returncode, 0)
        _, before = self.access(folder)
        self.assertTrue(any(entry.sid == EVERYONE and entry.rights & WRITE_RIGHTS for entry in before),
                        "the folder did not start open to others")
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.assertClosedToOthers(folder)
        self.assertTrue((self.prefix.unix(folder) / "Gloamrift.exe").is_file())

    def test_a_folder_inside_the_profile_keeps_what_it_inherits(self):
        folder = rf"{PROFILE}\Games\Gloamrift"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        for made in (folder, rf"{PROFILE}\Games"):
            with self.subTest(folder=made):
                # Wine's default for a new folder, which the profile's own protection covers.
                _, entries = self.access(made)
                self.assertIn(Entry("allow", INHERITED_BY_CONTENTS, READ_AND_RUN, EVERYONE), entries)


if __name__ == "__main__":
    unittest.main()
