#!/usr/bin/python3
# Checks the robots' Indexed Job without a cluster: the YAML parses, and a
# failing robot fails only its own index (each index runs once, the Job goes on
# until every index ran), so one bad script does not stop the fleet.
# Usage: /usr/bin/python3 deploy/checks/robots-job-check.py JOB.yaml
import sys

import yaml


def main(path):
    with open(path, encoding="utf-8") as f:
        job = yaml.safe_load(f)
    spec = job["spec"]
    pod = spec["template"]["spec"]
    container = pod["containers"][0]
    mounts = {m["name"]: m["mountPath"] for m in container.get("volumeMounts", [])}
    faults = [
        (job["apiVersion"] == "batch/v1" and job["kind"] == "Job", "not a batch/v1 Job"),
        (spec.get("completionMode") == "Indexed", "completionMode is not Indexed"),
        (spec.get("backoffLimitPerIndex") == 0, "backoffLimitPerIndex is not 0"),
        ("backoffLimit" not in spec,
         "backoffLimit set: a failing robot ends the whole Job or is retried"),
        (spec.get("maxFailedIndexes") == spec.get("completions"),
         "maxFailedIndexes differs from completions: failing robots end the others"),
        (0 < spec.get("parallelism", 1) <= spec["completions"], "parallelism out of range"),
        (pod.get("restartPolicy") == "Never", "restartPolicy is not Never"),
        (container.get("command", ["tini"])[0] == "tini",
         "the command replaces the image's entry point without tini as process 1"),
        ("JOB_COMPLETION_INDEX" in " ".join(container.get("args", [])),
         "the script is not picked by the completion index"),
        (mounts.get("scripts") == "/scripts", "the scripts are not mounted at /scripts"),
        ("requests" in container.get("resources", {}), "no resource requests"),
    ]
    failed = [text for ok, text in faults if not ok]
    for text in failed:
        print(f"{path}: {text}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
