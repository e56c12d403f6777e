#!/usr/bin/env python3
"""Attacks ruvanta-cli with damaged and hostile farm files, kills during saves and
concurrent saves, and prints the figures.

    scripts/attack_farm.py --cli build/asan/src/cli/ruvanta-cli --mutants 600 --kills 60 --pairs 30 \
        [--disk-full 30]

Every mutant is a copy of the example farm changed in one way (flipped bytes, truncation,
zeroed pages, altered tables and columns, values no user could type, hostile names). Each
runs through `check`, `groups --json` and `solve GROUP --json`, then `solve --save`.
Counted as failures:
  crash      a signal, a sanitizer report, or no answer within the time limit
  wrong exit exit 0 where the file must be refused (a damaged file, for `check` and every
             save also one failing the full integrity check with its CHECK constraints; a
             file carrying a trigger, a view or a foreign table; a group holding a value no
             user could type or naming what the file does not know), or exit 0 with output
             that is not valid UTF-8 JSON
A kill test starts `solve --save` on a farm whose group will change, kills it with SIGKILL
after a random delay and then looks at the group's rows: they must be wholly the old or
wholly the new ones (a torn save otherwise). Concurrent pairs start two saves of different
groups at once: each must succeed or report the file in use, and no row may be torn.
With --disk-full (needs root: it mounts small tmpfs file systems) each try saves a group on
a file system with only a few kilobytes free: the save must succeed with the group wholly
new, or fail (exit 1) with the group wholly old; a reported success with old rows, a
failure with new rows or a mixture counts as torn.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60


def run(cli, args, env):
    try:
        p = subprocess.run([cli] + args, capture_output=True, timeout=TIMEOUT, env=env)
    except subprocess.TimeoutExpired:
        return None, b"", b"timeout"
    return p.returncode, p.stdout, p.stderr


def sanitizer_report(err):
    return b"AddressSanitizer" in err or b"runtime error:" in err or b"LeakSanitizer" in err


def integrity_ok(path, pragma="integrity_check", writable=True):
    """The engine's check, on a writable copy unless `writable` is false (a read-only
    connection skips the CHECK constraints, as the commands that only read do), so the file
    itself is never touched."""
    if not writable:
        try:
            con = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
            ok = con.execute("PRAGMA " + pragma).fetchone()[0] == "ok"
            con.close()
            return ok
        except sqlite3.Error:
            return False
    copy = path + ".probe"
    try:
        shutil.copy(path, copy)
        con = sqlite3.connect(copy)
        ok = con.execute("PRAGMA " + pragma).fetchone()[0] == "ok"
        con.close()
        return ok
    except (sqlite3.Error, OSError):
        return False
    finally:
        if os.path.exists(copy):
            os.remove(copy)


def foreign_objects(path):
    """Whether the file holds anything but tables and indexes (triggers, views)."""
    try:
        con = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
        n = con.execute("select count(*) from sqlite_master where type not in ('table', 'index')").fetchone()[0]
        con.close()
        return n > 0
    except sqlite3.Error:
        return False


def sql(path, statements):
    con = sqlite3.connect(path)
    con.execute("PRAGMA ignore_check_constraints = ON")
    for s in statements:
        con.execute(s)
    con.commit()
    con.close()


def first_group(path):
    con = sqlite3.connect(path)
    g = con.execute("select 축군명 from 원료선택 where 원료구분 <> '밑사료' order by 축군명 limit 1").fetchone()[0]
    ing = con.execute("select 원료명 from 원료선택 where 축군명 = ? and 원료구분 <> '밑사료' order by 원료명",
                      (g,)).fetchone()[0]
    con.close()
    return g, ing


# ---- mutants ---------------------------------------------------------------------------------

def byte_mutants(rng, data, n):
    out = []
    size = len(data)
    page = 4096
    for k in range(n):
        kind = rng.choice(["flip", "flip", "truncate", "zero-page", "garbage-page"])
        b = bytearray(data)
        if kind == "flip":
            for _ in range(rng.randint(1, 16)):
                i = rng.randrange(size)
                b[i] ^= 1 << rng.randrange(8)
        elif kind == "truncate":
            b = b[: rng.randrange(size)]
        elif kind == "zero-page":
            p = rng.randrange(size // page)
            b[p * page:(p + 1) * page] = bytes(page)
        else:
            p = rng.randrange(size // page)
            b[p * page:(p + 1) * page] = bytes(rng.randrange(256) for _ in range(page))
        out.append((kind, bytes(b), "bytes"))
    return out


def semantic_statements(rng, group, ing):
    g = group.replace("'", "''")
    i = ing.replace("'", "''")
    refuse = [  # the group must be refused
        ("negative limit", [f"update 원료선택 set 배합량하한 = -{rng.randint(1, 500)} where 축군명 = '{g}' and 원료명 = '{i}'"]),
        ("negative upper", [f"update 원료선택 set 배합량상한 = -1 where 축군명 = '{g}'"]),
        ("huge price", [f"update 원료성분표 set 함량 = 1e308 where 원료명 = '{i}' and 영양소명 = '단가'"]),
        ("infinite content", [f"update 원료성분표 set 함량 = 9e999 where 원료명 = '{i}' and 영양소명 = 'TDN'"]),
        ("negative content", [f"update 축군원료성분표 set 함량 = -50 where 축군명 = '{g}' and 원료명 = '{i}'"]),
        ("absurd weight", [f"update 축군 set 체중 = 1e300 where 축군명 = '{g}'"]),
        ("negative requirement", [f"update 요구항목 set 요구량하한_P = -80 where 축군명 = '{g}'"]),
        ("unknown nutrient", [f"insert into 원료성분표 values ('{i}', '미지성분{rng.randint(0, 99)}', 3)"]),
        ("unknown nutrient in copy", [f"insert into 축군원료성분표 select 축군명, 원료구분, 원료명, '없는영양소', 5 from 원료선택 where 축군명 = '{g}' and 원료명 = '{i}'"]),
        ("missing requirement name", [f"delete from 요구항목명 where 요구항목 = '{rng.choice(['TDN', '조단백', '칼슘', '인', '건물섭취량'])}'"]),
        ("unknown requirement row", [f"insert into 요구항목 (축군명, 요구항목) values ('{g}', '없는항목')"]),
        ("missing nutrient name", [f"delete from 영양소명 where 영양소명 = '{rng.choice(['건물', 'TDN', '칼슘'])}'"]),
        ("over-long name", [f"update 원료선택 set 원료명 = 원료명 || '{'가' * 40}' where 축군명 = '{g}' and 원료명 = '{i}'"]),
    ]
    allowed = [  # the result may be anything sound, but no crash and valid output
        ("hostile group name", [f"insert into 축군명 values (cast(X'{rng.choice(['1B5B326A', 'EAB080FF', '0A0D09', 'C280C29F', '2E2E2F2E2E2F'])}' as text), 0)"]),
        ("control chars in ingredient", [f"update 원료선택 set 원료명 = '{i}' || char(27) || '[31m' where 축군명 = '{g}' and 원료명 = '{i}'"]),
        ("quote in name", [f"update 축군명 set 축군명 = 'x'';drop table 축군;--' where 축군명 = '{g}'"]),
        ("zero prices", [f"update 원료성분표 set 함량 = 0 where 영양소명 = '단가'"]),
        ("drop 사양단계", ["drop table 사양단계"]),
    ]
    damage = [  # the file must be refused
        ("drop column", [f"alter table 원료선택 drop column {rng.choice(['할인가', '금액', '상태', '배합량상한'])}"]),
        ("drop table", [f"drop table {rng.choice(['축군원료성분표', '요구항목', '원료선택', '영양소명'])}"]),
        ("trigger", [f"create trigger wipe after update on {rng.choice(['축군', '원료선택', '요구항목'])} "
                     "begin delete from 원료선택; end"]),
        ("view", ["create view v as select * from 원료명"]),
        ("view for a table", ["drop table 사양단계", "create view 사양단계 as select 1 as 축종"]),
        ("foreign table", ["create table other (x)"]),
    ]
    return refuse, allowed, damage


def check_json(out):
    try:
        json.loads(out.decode("utf-8", errors="strict"))
        return True
    except (UnicodeDecodeError, ValueError):
        return False


def attack(cli, env, path, group, must_refuse_group, stats, label):
    # `check` runs the full integrity check; opening (every other command) the quick check,
    # which does not compare indexes with their tables.
    # `check` and every writer run the full check with the CHECK constraints; the commands
    # that only read, the quick check on a read-only connection.
    hostile = foreign_objects(path)
    damaged_full = hostile or not integrity_ok(path)
    damaged_quick = hostile or not integrity_ok(path, "quick_check", writable=False)
    results = {}
    for name, args in [("check", ["check", path]), ("groups", ["groups", path, "--json"]),
                       ("solve", ["solve", path, group, "--json"]), ("save", ["solve", path, group, "--save"])]:
        rc, out, err = run(cli, args, env)
        stats["runs"] += 1
        results[name] = rc
        if rc is None or rc < 0 or rc >= 128 or sanitizer_report(err):
            stats["crashes"] += 1
            stats["notes"].append(f"CRASH {label} {name} rc={rc} {err[-300:]!r}")
            continue
        if rc == 0 and name in ("groups", "solve") and not check_json(out):
            stats["wrong"] += 1
            stats["notes"].append(f"BAD JSON {label} {name}")
        if rc == 0 and (damaged_full if name in ("check", "save") else damaged_quick):
            stats["wrong"] += 1
            stats["notes"].append(f"WRONG EXIT {label} {name}: exit 0 on a damaged file")
        if rc == 0 and must_refuse_group and name in ("solve", "save"):
            stats["wrong"] += 1
            stats["notes"].append(f"WRONG EXIT {label} {name}: exit 0 on a group that must be refused")
    return results


# ---- kills and pairs -------------------------------------------------------------------------

def group_state(path, group):
    con = sqlite3.connect(path)  # rolls back a hot journal left by a killed writer
    rows = []
    for table in ("축군", "원료선택", "요구항목", "축군원료성분표"):
        rows.append(sorted(map(repr, con.execute(f"select * from {table} where 축군명 = ?", (group,)))))
    rows.append(sorted(map(repr, con.execute("select * from 원료성분표 where 영양소명 = '단가'"))))
    con.close()
    return repr(rows)


def kill_test(cli, env, base, work, kills, rng, stats):
    group, ing = first_group(base)
    old = os.path.join(work, "kill-old.mdb")
    shutil.copy(base, old)
    # A change the next save writes everywhere: a different price (composition table and every
    # copy), and a tighter limit (new amounts, supplies, statuses).
    sql(old, [f"update 원료성분표 set 함량 = 함량 * 1.5 + 7 where 영양소명 = '단가' and 원료명 = '{ing}'",
              f"update 원료선택 set 배합량상한 = 배합량상한 * 0.9 where 축군명 = '{group}'"])
    old_state = group_state(old, group)
    new = os.path.join(work, "kill-new.mdb")
    shutil.copy(old, new)
    t0 = time.time()
    rc, _, err = run(cli, ["solve", new, group, "--save"], env)
    duration = time.time() - t0
    if rc != 0:
        print("kill test: the reference save failed", rc, err.decode(errors="replace"), file=sys.stderr)
        return
    new_state = group_state(new, group)
    if new_state == old_state:
        print("kill test: the save changed nothing; no test", file=sys.stderr)
        return
    target = os.path.join(work, "kill.mdb")
    for k in range(kills):
        shutil.copy(old, target)
        for extra in ("-journal", ".lock"):
            if os.path.exists(target + extra):
                os.remove(target + extra)
        p = subprocess.Popen([cli, "solve", target, group, "--save"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, duration * 1.1))
        p.send_signal(signal.SIGKILL)
        p.wait()
        stats["kills"] += 1
        state = group_state(target, group)
        if state == old_state:
            stats["kill_old"] += 1
        elif state == new_state:
            stats["kill_new"] += 1
        else:
            stats["torn"] += 1
            stats["notes"].append(f"TORN save after kill {k}")


def pair_test(cli, env, base, work, pairs, stats):
    con = sqlite3.connect(base)
    groups = [r[0] for r in con.execute(
        "select distinct 축군명 from 원료선택 where 원료구분 <> '밑사료' order by 축군명 limit 2")]
    con.close()
    if len(groups) < 2:
        return
    target = os.path.join(work, "pair.mdb")
    for k in range(pairs):
        shutil.copy(base, target)
        sql(target, [f"update 원료선택 set 배합량상한 = 배합량상한 * 0.9 where 축군명 in ('{groups[0]}', '{groups[1]}')"])
        before = [group_state(target, g) for g in groups]
        procs = [subprocess.Popen([cli, "solve", target, g, "--save"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE) for g in groups]
        codes = []
        for p in procs:
            _, err = p.communicate(timeout=TIMEOUT)
            codes.append(p.returncode)
            if p.returncode not in (0, 1) or sanitizer_report(err):
                stats["crashes"] += 1
            elif p.returncode == 1 and "사용중".encode() not in err:
                stats["wrong"] += 1
                stats["notes"].append(f"PAIR {k}: exit 1 without the in-use message: {err[-200:]!r}")
        stats["pairs"] += 1
        stats["pair_both"] += codes == [0, 0]
        stats["pair_refused"] += 1 in codes
        after = [group_state(target, g) for g in groups]
        for g, b, a, c in zip(groups, before, after, codes):
            if c != 0 and a != b:
                stats["torn"] += 1
                stats["notes"].append(f"PAIR {k}: a refused save changed {g}")


def disk_full_test(cli, env, base, work, tries, rng, stats):
    """Saves on a file system with only a few kilobytes free."""
    group, ing = first_group(base)
    old = os.path.join(work, "full-old.mdb")
    shutil.copy(base, old)
    sql(old, [f"update 원료성분표 set 함량 = 함량 * 1.5 + 7 where 영양소명 = '단가' and 원료명 = '{ing}'",
              f"update 원료선택 set 배합량상한 = 배합량상한 * 0.9 where 축군명 = '{group}'"])
    old_state = group_state(old, group)
    new = os.path.join(work, "full-new.mdb")
    shutil.copy(old, new)
    rc, _, err = run(cli, ["solve", new, group, "--save"], env)
    if rc != 0:
        print("disk-full test: the reference save failed", rc, err.decode(errors="replace"), file=sys.stderr)
        return
    new_state = group_state(new, group)
    size = os.path.getsize(old)
    mount = os.path.join(work, "small")
    os.makedirs(mount, exist_ok=True)
    for k in range(tries):
        free = rng.randint(1, 12) * 4096  # a few pages beyond the file
        if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size + free}", "tmpfs", mount]).returncode != 0:
            print("disk-full test: cannot mount a small file system (root needed)", file=sys.stderr)
            return
        try:
            target = os.path.join(mount, "farm.mdb")
            shutil.copy(old, target)
            rc, _, err = run(cli, ["solve", target, group, "--save"], env)
            stats["disk_full"] += 1
            if rc is None or rc < 0 or rc >= 128 or sanitizer_report(err):
                stats["crashes"] += 1
                stats["notes"].append(f"CRASH disk-full {k} rc={rc} {err[-300:]!r}")
            # The state is read from a copy with its journal (the full disk has no room to
            # play the journal back in place).
            probe = os.path.join(work, "full-probe.mdb")
            shutil.copy(target, probe)
            if os.path.exists(target + "-journal"):
                shutil.copy(target + "-journal", probe + "-journal")
            elif os.path.exists(probe + "-journal"):
                os.remove(probe + "-journal")
            state = group_state(probe, group)
            if rc == 0 and state == new_state:
                stats["full_saved"] += 1
            elif rc not in (0, None) and state == old_state:
                stats["full_refused"] += 1
                if "디스크".encode() not in err and "입출력".encode() not in err:
                    stats["notes"].append(f"DISK-FULL {k}: refused without saying why: {err[-300:]!r}")
            else:
                stats["torn"] += 1
                stats["notes"].append(f"DISK-FULL {k}: rc={rc} with the group "
                                      f"{'new' if state == new_state else 'old' if state == old_state else 'torn'}"
                                      f" {err[-300:]!r}")
        finally:
            subprocess.run(["umount", mount])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--mutants", type=int, default=400)
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--pairs", type=int, default=20)
    ap.add_argument("--disk-full", type=int, default=0)
    ap.add_argument("--seed", type=int, default=20241216)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    work = tempfile.mkdtemp(prefix="ruvanta-attack-")
    env = dict(os.environ, RUVANTA_HOME=os.path.join(work, "home"), LC_ALL="C.UTF-8",
               ASAN_OPTIONS="detect_leaks=1:abort_on_error=0", UBSAN_OPTIONS="print_stacktrace=1")
    base = os.path.join(work, "example.mdb")
    rc, _, err = run(a.cli, ["new", "--demo", base], env)
    if rc != 0:
        sys.exit("could not make the example farm: " + err.decode(errors="replace"))
    group, ing = first_group(base)
    data = open(base, "rb").read()
    stats = dict(mutants=0, runs=0, crashes=0, wrong=0, kills=0, kill_old=0, kill_new=0, torn=0,
                 pairs=0, pair_both=0, pair_refused=0, disk_full=0, full_saved=0, full_refused=0,
                 notes=[])
    target = os.path.join(work, "mutant.mdb")
    n_bytes = a.mutants * 2 // 3
    for kind, b, _ in byte_mutants(rng, data, n_bytes):
        with open(target, "wb") as f:
            f.write(b)
        for extra in ("-journal", ".lock"):
            if os.path.exists(target + extra):
                os.remove(target + extra)
        stats["mutants"] += 1
        attack(a.cli, env, target, group, False, stats, kind)
    refuse, allowed, damage = semantic_statements(rng, group, ing)
    cases = [(n, s, True) for n, s in refuse + damage] + [(n, s, False) for n, s in allowed]
    for k in range(a.mutants - n_bytes):
        name, statements, must_refuse = cases[k % len(cases)]
        shutil.copy(base, target)
        try:
            sql(target, statements)
        except sqlite3.Error as e:
            continue
        stats["mutants"] += 1
        attack(a.cli, env, target, group, must_refuse, stats, name)
    kill_test(a.cli, env, base, work, a.kills, rng, stats)
    pair_test(a.cli, env, base, work, a.pairs, stats)
    if a.disk_full:
        disk_full_test(a.cli, env, base, work, a.disk_full, rng, stats)
    for n in stats["notes"][:40]:
        print(n)
    del stats["notes"]
    print(json.dumps(stats, ensure_ascii=False))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
