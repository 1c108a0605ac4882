#!/usr/bin/env python3
"""Every voice line can be understood: a speech recogniser hears most of its words.

    check_voices.py ASSET_DIR [--report]

Runs pocketsphinx (US English model) over each voice line of the manifest and scores the
transcript against the line's text: the share of the text's words, among those the
recogniser knows, that it heard ("check up" also matches "checkup"). Fails when a line
scores below LINE_MIN or the lines together below MEAN_MIN. Decoding is deterministic
(no dither, fixed resampling), so a file always gives the same transcript. --report
prints every line's score and transcript.
"""
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

MODEL = "/usr/share/pocketsphinx/model/en-us"
LINE_MIN = 0.5   # every line: at least half of its words heard
MEAN_MIN = 0.8   # all lines together


def words(s):
    return [stem(w) for w in re.findall(r"[a-z']+", s.lower().replace("-", " "))]


def stem(w):
    """A plural heard as a singular is still the word ("heart beats", "heartbeat")."""
    return w[:-1] if len(w) > 3 and w.endswith("s") and not w.endswith("ss") else w


def dictionary():
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8", errors="replace") as f:
        return {stem(l.split()[0].split("(")[0]) for l in f if l.strip()}


def transcribe(mp3, work):
    wav = os.path.join(work, os.path.basename(mp3) + ".wav")
    # sox -R: repeatable; 16 kHz mono is what the model was trained on; the recogniser
    # finds where speech starts against the silence before it
    subprocess.run(["sox", "-R", "-V1", mp3, "-r", "16000", "-c", "1", "-b", "16", wav, "pad", "0.5", "0.5"],
                   check=True)
    r = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-dither", "no", "-logfn", os.devnull],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
    return " ".join(r.stdout.decode(errors="replace").split())


def score(text, transcript, known):
    """Share of the text's known words found in the transcript, each heard word used once."""
    said = words(text)
    heard = collections.Counter(words(transcript))
    wanted = [i for i, w in enumerate(said) if w in known]
    if not wanted:
        return 1.0
    hits = 0
    for i in wanted:
        w = said[i]
        joined = [said[j] + said[j + 1] for j in (i - 1, i) if 0 <= j and j + 1 < len(said)]
        for cand in [w] + joined:
            if heard[cand] > 0:
                # a joined word stands for both halves: keep it for the neighbour
                if cand == w:
                    heard[cand] -= 1
                hits += 1
                break
    return hits / len(wanted)


class VoiceLines(unittest.TestCase):
    def test_every_voice_line_is_understood(self):
        assets = sys.argv[1]
        manifest = json.load(open(os.path.join(assets, "manifest.json"), encoding="utf-8"))["assets"]
        lines = [(a["name"], a["text"], a.get("speaker", "")) for a in manifest if a.get("role") == "voice"]
        self.assertGreaterEqual(len(lines), 20, "too few voice lines in the manifest")
        known = dictionary()
        with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(4) as pool:
            heard = list(pool.map(lambda l: transcribe(os.path.join(assets, l[0]), work), lines))
        scores = [score(text, tr, known) for (_, text, _), tr in zip(lines, heard)]
        table = "\n".join("  %.2f  %-9s %-46s heard: %s" % (s, who, text, tr)
                          for (_, text, who), tr, s in zip(lines, heard, scores))
        if REPORT:
            print("\n" + table)
        low = ["%s (%.2f, heard \"%s\")" % (n, s, tr) for (n, _, _), tr, s in zip(lines, heard, scores)
               if s < LINE_MIN]
        self.assertEqual(low, [], "lines the recogniser cannot make out:\n" + table)
        mean = sum(scores) / len(scores)
        self.assertGreaterEqual(mean, MEAN_MIN, "mean score %.2f:\n%s" % (mean, table))


class Scoring(unittest.TestCase):
    def test_scores_count_known_words_heard(self):
        known = {"apply", "the", "gel", "check", "up", "checkup", "put", "on", "band", "aid", "hall", "my",
                 "heart", "beat", "heartbeat"}
        cases = [("Apply the gel.", "apply the gel", 1.0),
                 ("Apply the gel.", "parliament are", 0.0),
                 ("Apply the gel.", "apply a gel", 2 / 3),
                 ("Check up", "checkup", 1.0),          # one word for two
                 ("Put on the band-aid.", "put on the band aid", 1.0),
                 ("the the", "the", 0.5),               # each heard word counts once
                 ("Check my heart beats.", "check my heartbeat", 1.0),
                 ("Mivolune Hall!", "my violin hall", 1.0)]  # the name is no word it knows
        for text, transcript, want in cases:
            self.assertAlmostEqual(score(text, transcript, known), want, msg="%s / %s" % (text, transcript))


REPORT = "--report" in sys.argv
if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
