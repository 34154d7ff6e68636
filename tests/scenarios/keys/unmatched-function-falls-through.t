# Two assignments on F: the first is a function whose code no entry of the
# configuration has, so the second, the single key B, handles the key.
record:
	<record code="70" type="2" repeat="1" name="F" group="Missing">
		<item code="10099" state="0" delay="0" name="" />
	</record>
	<record code="70" type="1" repeat="1" name="F" group="B">
		<item code="66" state="0" delay="0" name="B" />
	</record>
type:
	tap f
expect:
	b down
	b up
