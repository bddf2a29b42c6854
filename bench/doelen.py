#!/usr/bin/env python3
"""The goal table of scripts/bench: the goals for a large tree, each as a
measured figure beside its limit measured in the same run, and their ratio
(at most 1.00 meets the goal).

  doelen.py BUILD BOMEN FIXTURE SCRATCH SIZE...

Per size two trees: the synthetic tree of tree_scale (BOMEN/SIZE/Synth.hrdf,
made by tree_scale_bench when missing) and FIXTURE (a GEDCOM file) multiplied
with gedcom_vermenigvuldig to about SIZE persons and imported with
gedcom_import. The synthetic tree is exported once with gedcom_export for its
import and export rows. What is made is kept in BOMEN/doelen/SIZE.

Every figure is the median of five rounds; a round copies the container
(timed: the page-cached cp, and cp with sync --data after it) before each
fresh process of bench/doel_meting that opens it and makes the first save,
the first add or the first delete and 50 more deletes; then it imports the
GEDCOM file and exports the imported tree, each as a whole process. Five
more rounds of the deletes run while one busy loop per core keeps the
machine loaded.
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

RONDES = 5
IMPORT_GRENS_PER_MILJOEN = 5.0  # seconds for 1,000,000 persons


class Fout(Exception):
    pass


def draai(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)
    if r.returncode != 0:
        raise Fout(f"{' '.join(cmd)} gaf {r.returncode}: {r.stderr.strip()[-500:]}")
    return r.stdout


def proces_tijd(cmd):
    t0 = time.perf_counter()
    draai(cmd)
    return time.perf_counter() - t0


def klaar(pad, maak):
    """pad, made by maak(tijdelijk pad) when missing; a broken making leaves
    nothing behind under its name."""
    if not os.path.exists(pad):
        stam, ext = os.path.splitext(pad)
        nieuw = stam + ".nieuw" + ext  # the tools keep or add the extension
        if os.path.exists(nieuw):
            os.remove(nieuw)
        maak(nieuw)
        os.rename(nieuw, pad)
    return pad


class Meter:
    def __init__(self, build, bomen, fixture, scratch):
        self.build, self.bomen, self.fixture = build, bomen, fixture
        self.scratch = scratch
        self.meting = os.path.join(build, "bench", "doel_meting")

    def werkmap(self, naam):
        map = os.path.join(self.scratch, naam)
        shutil.rmtree(map, ignore_errors=True)
        os.makedirs(map)
        return map

    # --- The trees ---------------------------------------------------------

    def synthetisch(self, n):
        pad = os.path.join(self.bomen, str(n), "Synth.hrdf")
        if not os.path.exists(pad):
            # Its copy benchmark makes and keeps the tree.
            draai([os.path.join(self.build, "bench", "tree_scale_bench"),
                   f"--benchmark_filter=^kopieer/{n}/"])
        if not os.path.exists(pad):
            raise Fout(f"tree_scale_bench maakte geen synthetische boom {pad}")
        return pad

    def importeer(self, ged, doel):
        map = self.werkmap("import")
        draai([os.path.join(self.build, "gedcom_import"), ged, os.path.join(map, "boom.hrdf")])
        shutil.move(os.path.join(map, "boom.hrdf"), doel)

    def bomen_van(self, n):
        """(name, container, GEDCOM file) of the trees of size n."""
        map = os.path.join(self.bomen, "doelen", str(n))
        os.makedirs(map, exist_ok=True)
        uit = []
        synth = self.synthetisch(n)

        def exporteer(doel):
            kopie = self.kopie(synth, "export")[2]
            draai([os.path.join(self.build, "gedcom_export"), kopie, doel])
        uit.append(("synthetisch", synth, klaar(os.path.join(map, "synth.ged"), exporteer)))
        with open(self.fixture, "rb") as f:
            bron = f.read()
        personen = sum(1 for r in bron.splitlines()
                       if r.startswith(b"0 @") and r.rstrip().endswith(b"INDI"))
        keer = max(1, round(n / max(1, personen)))
        ged = klaar(os.path.join(map, f"gedcom.x{keer}.ged"), lambda doel: draai(
            [os.path.join(self.build, "gedcom_vermenigvuldig"), self.fixture, doel, str(keer)]))
        boom = klaar(os.path.join(map, f"gedcom.x{keer}.hrdf"), lambda doel: self.importeer(ged, doel))
        uit.append((f"gedcom x{keer}", boom, ged))
        return uit

    # --- Measurements ------------------------------------------------------

    def kopie(self, container, naam):
        """A fresh copy of the container in a scratch folder: the seconds of
        the cp, of cp and sync --data together, and its path."""
        doel = os.path.join(self.werkmap(naam), os.path.basename(container))
        t0 = time.perf_counter()
        draai(["cp", container, doel])
        t1 = time.perf_counter()
        draai(["sync", "--data", doel])
        t2 = time.perf_counter()
        os.chmod(doel, 0o644)  # the shared trees are read-only
        return t1 - t0, t2 - t0, doel

    def doel_meting(self, soort, pad):
        uit = {}
        for regel in draai([self.meting, soort, pad]).splitlines():
            sleutel, *waarden = regel.split()
            uit[sleutel] = [float(w) for w in waarden]
        for sleutel in {"bewaar": ("bewaar", "flushes", "opnieuw", "flushes_opnieuw"),
                        "toevoegen": ("toevoegen",),
                        "verwijderen": ("verwijderen", "volgende")}[soort] + ("personen", "open"):
            if not uit.get(sleutel):
                raise Fout(f"doel_meting {soort} gaf geen {sleutel}")
        return uit

    def meet_boom(self, container, ged):
        m = {}

        def bij(sleutel, waarde):
            m.setdefault(sleutel, []).append(waarde)

        for _ in range(RONDES):
            for soort in ("bewaar", "toevoegen", "verwijderen"):
                cp, cp_sync, pad = self.kopie(container, "doel")
                bij("cp", cp)
                bij("cp_sync", cp_sync)
                r = self.doel_meting(soort, pad)
                m["personen"] = int(r["personen"][0])
                bij("open", r["open"][0])
                bij(soort, r[soort][0])
                if soort == "bewaar":
                    bij("flushes", r["flushes"][0])
                    bij("opnieuw", r["opnieuw"][0])
                    bij("flushes_opnieuw", r["flushes_opnieuw"][0])
                if soort == "verwijderen":
                    bij("volgende_max", max(r["volgende"]))
                    bij("volgende_med", statistics.median(r["volgende"]))
            map = self.werkmap("gedcom")
            boom = os.path.join(map, "boom.hrdf")
            bij("import", proces_tijd([os.path.join(self.build, "gedcom_import"), ged, boom]))
            bij("export", proces_tijd([os.path.join(self.build, "gedcom_export"), boom,
                                       os.path.join(map, "uit.ged")]))
            shutil.rmtree(map)
        belast = []
        try:
            for _ in range(os.cpu_count() or 1):
                belast.append(subprocess.Popen(["sh", "-c", "while :; do :; done"]))
            for _ in range(RONDES):
                r = self.doel_meting("verwijderen", self.kopie(container, "doel")[2])
                bij("last_max", max(r["volgende"]))
                bij("last_med", statistics.median(r["volgende"]))
        finally:
            for p in belast:
                p.kill()
                p.wait()
        shutil.rmtree(os.path.join(self.scratch, "doel"), ignore_errors=True)
        m["MiB"] = os.path.getsize(container) / 1048576
        return m


# --- The table ---------------------------------------------------------------

def tijd(s):
    if s >= 1:
        return f"{s:.2f} s"
    if s >= 0.01:
        return f"{s * 1e3:.0f} ms"
    return f"{s * 1e3:.2f} ms"


def med(m, sleutel):
    if not m.get(sleutel):
        raise Fout(f"{sleutel} heeft geen meting")
    return statistics.median(m[sleutel])


def regels(n, m):
    """(goal, cell) per line of the table for the measurements m of a tree:
    the median against the limit, and in brackets the lowest and highest
    round against the same limit."""
    import_grens = IMPORT_GRENS_PER_MILJOEN * n / 1e6

    def cel(sleutel, grens, extra=""):
        # A row that measured nothing is a failure, never an empty cell.
        w = m.get(sleutel)
        if not w or grens <= 0:
            raise Fout(f"rij {sleutel} bij {n} personen heeft geen meting")
        return (f"{tijd(statistics.median(w))} / {tijd(grens)} = "
                f"{statistics.median(w) / grens:.2f} ({min(w) / grens:.2f}-{max(w) / grens:.2f})"
                + extra)

    return [
        ("1 openen / 1.5 x cp (pagecache)", cel("open", 1.5 * med(m, "cp"))),
        ("2 eerste bewaar / 1.2 x (cp + fdatasync)",
         cel("bewaar", 1.2 * med(m, "cp_sync"), f" {med(m, 'flushes'):.0f} flushes")),
        ("2 bewaar na verwijderen / 1.2 x (cp + fdatasync)",
         cel("opnieuw", 1.2 * med(m, "cp_sync"), f" {med(m, 'flushes_opnieuw'):.0f} flushes")),
        ("3 import (heel proces) / grens", cel("import", import_grens)),
        ("4 export / import (hele processen)", cel("export", med(m, "import"))),
        ("5 verwijderen, slechtste van 50 / 5 ms",
         cel("volgende_max", 0.005, f" med {tijd(med(m, 'volgende_med'))}")),
        ("5 idem onder last / 100 ms",
         cel("last_max", 0.1, f" med {tijd(med(m, 'last_med'))}")),
        ("6 eerste toevoegen na openen / 50 ms", cel("toevoegen", 0.05)),
        ("6 eerste verwijderen na openen / 50 ms", cel("verwijderen", 0.05)),
    ]


def druk(n, bomen):
    """bomen: (name, measurements) per tree of size n."""
    print()
    print(f"doelen bij {n} personen: meting / grens = verhouding (<= 1.00 gehaald), mediaan van "
          f"{RONDES} verse processen (laagste-hoogste ronde); import-grens "
          f"{IMPORT_GRENS_PER_MILJOEN:g} s per miljoen personen "
          f"({tijd(IMPORT_GRENS_PER_MILJOEN * n / 1e6)} hier); last: een bezige lus per kern")
    koppen = [f"{naam} ({m['personen']} p, {m['MiB']:.0f} MiB)" for naam, m in bomen]
    per_boom = [regels(n, m) for _, m in bomen]
    breed = max(len(doel) for doel, _ in per_boom[0]) + 2
    kolom = max(max(len(k) for k in koppen), max(len(c) for r in per_boom for _, c in r)) + 3
    print((f"{'':<{breed}}" + "".join(f"{k:<{kolom}}" for k in koppen)).rstrip())
    for i, (doel, _) in enumerate(per_boom[0]):
        print((f"{doel:<{breed}}" + "".join(f"{r[i][1]:<{kolom}}" for r in per_boom)).rstrip())


def main():
    build, bomen, fixture, scratch = sys.argv[1:5]
    meter = Meter(build, bomen, fixture, scratch)
    for n in [int(s) for s in sys.argv[5:]]:
        gemeten = []
        for naam, container, ged in meter.bomen_van(n):
            print(f"== doelen {n}: {naam}", file=sys.stderr)
            gemeten.append((naam, meter.meet_boom(container, ged)))
        druk(n, gemeten)
        sys.stdout.flush()


if __name__ == "__main__":
    try:
        main()
    except Fout as e:
        print(f"doelen: {e}", file=sys.stderr)
        sys.exit(1)
