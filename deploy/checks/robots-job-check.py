#!/usr/bin/python3
# Checks the robots' Indexed Job without a cluster: the YAML parses, and a
# failing robot fails only its own index (each index runs once, the Job goes on
# until every index ran), so one bad script does not stop the fleet.
# With --write-command it writes the robot container's command (as JSON) and
# its first argument to two files instead, for starting a pod as the kubelet does.
# Usage: /usr/bin/python3 deploy/checks/robots-job-check.py JOB.yaml
#        /usr/bin/python3 deploy/checks/robots-job-check.py --write-command JOB.yaml CMD ARGS
import json
import sys

import yaml


def load(path):
    """The Job, the body of its schema, its pod template's body and the robot container."""
    with open(path, encoding="utf-8") as f:
        job = yaml.safe_load(f)
    body = job["spec"]
    pod = body["template"]["spec"]
    return job, body, pod, pod["containers"][0]


def write_command(path, command_file, args_file):
    robot = load(path)[3]
    with open(command_file, "w", encoding="utf-8") as f:
        f.write(json.dumps(robot["command"]))
    with open(args_file, "w", encoding="utf-8") as f:
        f.write(robot["args"][0])
    return 0


def main(path):
    job, body, pod, container = load(path)
    mounts = {m["name"]: m["mountPath"] for m in container.get("volumeMounts", [])}
    faults = [
        (job["apiVersion"] == "batch/v1" and job["kind"] == "Job", "not a batch/v1 Job"),
        (body.get("completionMode") == "Indexed", "completionMode is not Indexed"),
        (body.get("backoffLimitPerIndex") == 0, "backoffLimitPerIndex is not 0"),
        ("backoffLimit" not in body,
         "backoffLimit set: a failing robot ends the whole Job or is retried"),
        (body.get("maxFailedIndexes") == body.get("completions"),
         "maxFailedIndexes differs from completions: failing robots end the others"),
        (0 < body.get("parallelism", 1) <= body["completions"], "parallelism out of range"),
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
    if sys.argv[1] == "--write-command":
        sys.exit(write_command(*sys.argv[2:5]))
    sys.exit(main(sys.argv[1]))
